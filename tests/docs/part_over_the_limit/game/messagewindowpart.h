/* A message window part whose Links bind references to five parts' unique_ptr owners, so it sees
   what each currently holds. */
class CMessageWindowPart {
 public:
  struct Links {
    std::unique_ptr<CScreenPart>& screen;
    std::unique_ptr<CVariablePart>& vars;
    std::unique_ptr<CInputPart>& input;
    std::unique_ptr<CFloatingPart>& floating;
    std::unique_ptr<CModeFlowPart>& modes;
  };
};
