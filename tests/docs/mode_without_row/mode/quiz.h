// A screen whose number has no row: one given through a name the rows do
// not hold, one given as a figure.
class CCommonQuiz : public CCommonGeneral {
 public:
  static constexpr int kModeNumber = modenumber::kQuiz;
};

class CCommonQuizResult : public CCommonGeneral {
 public:
  static constexpr int kModeNumber = 47;
};
