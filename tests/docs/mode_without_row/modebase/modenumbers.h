// A small tree for the mode-row check: three named numbers with rows; the
// quiz's number is added to the names without a row, as a screen added the
// old way would be.
namespace modenumber {

enum ModeNumber : int {
  kNothing = 1,
  kTitle = 4,
  kDraw = 11,
  kQuiz = 46,
};

}  // namespace modenumber
