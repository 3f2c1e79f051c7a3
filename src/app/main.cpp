/*
 * Passes the command line to app::Main and returns its result as the exit code.
 */
#include "app/App.hpp"

int main(int argc, char** argv) { return app::Main(argc, argv); }
