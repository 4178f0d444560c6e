/*
 * Test program entry: hands the command line to the shared UI test runner.
 */
#include "UiTestMain.h"

int main(int argc, char** argv) { return tarnel::testing::RunUiTests(argc, argv); }
