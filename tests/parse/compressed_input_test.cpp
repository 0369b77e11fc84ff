#include "parse/compressed_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "parse/errors.h"
#include "support/cli_run.h"
#include "support/test_files.h"

namespace kestrova {
namespace {

using test::quoted;
using test::TempDir;

std::string decompressed(const std::string& path, std::size_t piece) {
  DecompressedStream in(path);
  std::string out, buf(piece, '\0');
  while (const std::size_t n = in.read(buf.data(), buf.size())) out.append(buf.data(), n);
  return out;
}

// Each of the four, made by its own tool: recognised by its first bytes whatever its name, and
// decompressed to the same bytes in pieces of any size. Corrupt data and data cut short are errors
// that name the file, never a shorter result.
TEST(CompressedInput, FourFormatsCorruptAndCutShort) {
  TempDir dir;
  const std::string plain = test::readBytes(test::dataFile("summary_three_jobs.log"));
  std::string big;
  while (big.size() < 3u << 20) big += plain;  // more than one of libarchive's blocks
  test::writeBytes(dir.file("log"), big);
  EXPECT_EQ(compressionOfFile(dir.file("log")), Compression::None);
  EXPECT_THROW(DecompressedStream{dir.file("log")}, FileError);
  const struct {
    const char* tool;
    Compression compression;
  } cases[] = {{"gzip -c", Compression::Gzip},
               {"bzip2 -c", Compression::Bzip2},
               {"xz -c", Compression::Xz},
               {"zstd -q -c", Compression::Zstd}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    const std::string packed = dir.file("packed.log");  // the name says nothing
    ASSERT_EQ(
        std::system(
            (std::string(c.tool) + " " + quoted(dir.file("log")) + " > " + quoted(packed)).c_str()),
        0);
    EXPECT_EQ(compressionOfFile(packed), c.compression);
    EXPECT_EQ(decompressed(packed, 1 << 16), big);
    EXPECT_EQ(decompressed(packed, 1000), big);

    const std::string bytes = test::readBytes(packed);
    std::string corrupt = bytes;
    for (std::size_t k = corrupt.size() / 3; k < corrupt.size() / 3 + 64; ++k) corrupt[k] ^= 0x5a;
    test::writeBytes(dir.file("corrupt.log"), corrupt);
    test::writeBytes(dir.file("short.log"), bytes.substr(0, bytes.size() / 2));
    for (const std::string name : {"corrupt.log", "short.log"}) {
      SCOPED_TRACE(name);
      try {
        const std::string got = decompressed(dir.file(name), 1 << 16);
        ADD_FAILURE() << "no error, " << got.size() << " bytes";
      } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir.file(name));
        EXPECT_NE(std::string(e.what()).find(std::string(compressionName(c.compression))),
                  std::string::npos)
            << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace kestrova
