// #1 CEffectListed and #2 CEffectUnlisted, of which only the first has its
// line in the number table.
class CEffectListed {
 public:
  static constexpr int kNumber = 1;
  static constexpr const char* kClassName = "CEffectListed";
};

class CEffectUnlisted {
 public:
  static constexpr int kNumber = 2;
  static constexpr const char* kClassName = "CEffectUnlisted";
};
