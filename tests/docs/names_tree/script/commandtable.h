// The command table, which the game README places in game/.
struct CommandTable {};
