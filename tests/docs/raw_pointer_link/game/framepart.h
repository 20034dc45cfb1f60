// A small tree for the part-link check: the frame part calls the screen
// through a raw pointer in its Links and the sound through its role, held
// outside its Links; the page lists neither.
class CFramePart {
 public:
  struct Links {
    std::unique_ptr<CVariablePart>& vars;
    CScreenPart* screen;
  };
  explicit CFramePart(const Links& links);

 private:
  const Links links_;
  CSoundServices& sound_;
};
