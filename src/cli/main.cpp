#include "cli/cli.h"

int main(int argc, char** argv) {
  // `plot` is handed to kestrova-cli-plot, the same tool with the painter.
  return kestrova::cli::run(argc, argv, nullptr);
}
