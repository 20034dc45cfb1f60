// A screen for a row that has none: the factory never makes it.
class CCommonDraw : public CCommonGeneral {
 public:
  static constexpr int kModeNumber = modenumber::kDraw;
};
