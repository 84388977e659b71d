/*
 * Starts the map editor by passing the command line to EditorWinMain and returning its result as
 * the exit status.
 */
#include "mapwright/shell.h"

int main(int argc, char** argv) { return EditorWinMain(argc, argv); }
