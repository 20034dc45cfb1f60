// The start-up mode, with its row.
class CCommonNothing : public CCommonGeneral {
 public:
  static constexpr int kModeNumber = modenumber::kNothing;
};
