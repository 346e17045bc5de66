// quorvel: the back-office workstation. Starts without arguments in the label request
// program.
#include "app/run.h"

int main(int argc, char** argv) { return app::run(argc, argv); }
