// A small tree for the mode-row check: three rows; the quiz's number is
// added to the names without a row, as a screen added the old way would be.
namespace modenumber {

inline constexpr ModeRow kModeRows[] = {
    // {number, name, maker, extra, created, list}
    {1, "nothing", Maker::kFactory, 0, {1}, "nothing"},
    {4, "title", Maker::kFactory, 0, {2}, "title"},
    {11, "draw", Maker::kNone, 0, {}, nullptr},
};

enum ModeNumber : int {
  kNothing = NumberOf("nothing"),
  kTitle = NumberOf("title"),
  kDraw = NumberOf("draw"),
  kQuiz = 46,
};

}  // namespace modenumber
