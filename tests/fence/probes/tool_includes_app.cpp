// expect: error app/[a-z_]+\.h'?(: No such file or directory| file not found)
// A tool that reaches for a header of the program, spelled with angles.
#include <app/options.h>
