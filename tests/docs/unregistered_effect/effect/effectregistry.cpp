// The effect table, one MakeEffectEntry per class; it lists CEffectListed alone.
constexpr EffectEntry kEntries[] = {
    MakeEffectEntry<CEffectListed>(),  // #1 listed
};
