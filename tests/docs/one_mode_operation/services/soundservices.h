// A small tree for the check of the role operations one mode alone calls:
// PlayOnce is the opening's alone and has no line in the list, PlayKept
// has its line, PlayShared is called by both modes, PlayStale too though
// the list gives it to the opening alone, and PlayNever is called by none.
class CSoundServices {
 public:
  virtual void PlayOnce() = 0;
  virtual void PlayKept() = 0;
  virtual void PlayShared() = 0;
  virtual void PlayStale() = 0;
  virtual void PlayNever() = 0;
};
