// Program entry: the start-up itself lives in the app library.
#include "app/startup.h"

int main(int argc, char* argv[]) {
    return app::runProgram(argc, argv);
}
