// A small tree for the names check: its page docs/authoring.md names a
// member of a base, one that no class declares and a file that is gone.
class CScreenServices {
 public:
  virtual void Present() = 0;
};

class CScreenPart : public CScreenServices {
 public:
  void Init();
};

class CSoundPart {
 public:
  void Shutdown();
};
