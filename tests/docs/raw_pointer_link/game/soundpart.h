/* A sound part implementing CSoundServices; its Links refer to a const CSetupList pointer. */
class CSoundPart : public CSoundServices {
 public:
  struct Links {
    const CSetupList* const& list;
  };
};
