// The rows of the small tree: three rows, none for the quiz.
namespace modenumber {

inline constexpr ModeRow kModeRows[] = {
    // {number, name, maker, extra, created, list}
    {kNothing, "nothing", Maker::kFactory, 0, {1}, "nothing"},
    {kTitle, "title", Maker::kFactory, 0, {2}, "title"},
    {11, "draw", Maker::kNone, 0, {}, nullptr},
};

}  // namespace modenumber
