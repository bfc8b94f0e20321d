// cairn-pack-bundle: packs a folder into an asset bundle and prints its manifest entry
// (tools/bundles/bundle_packer.h).
//
//   cairn-pack-bundle FOLDER NAME VERSION OUTPUT_FOLDER
#include <iostream>
#include <string>
#include <vector>

#include "tools/bundles/bundle_packer.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return cairn::tools::RunBundlePacker(arguments, std::cout, std::cerr);
}
