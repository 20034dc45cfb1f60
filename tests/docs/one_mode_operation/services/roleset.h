/* Registers the Sound role, reached as the sound member and typed CSoundServices. */
ZOR_ROLE_SLOT(Sound, CSoundServices, sound);
