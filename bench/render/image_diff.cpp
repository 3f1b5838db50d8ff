// Compares two screenshots of the same frame (the desktop GL and the ES 3.0 context):
//
//   tarmac_image_diff A.png B.png [--mean M] [--share S] [--threshold T]
//
// Prints the mean difference per channel (0-255), the largest one and the share of
// pixels where some channel differs by more than T (default 16). Exit code 1 when the
// mean exceeds M (default 1.5) or that share exceeds S percent (default 1.0), 2 when an
// image cannot be read or the sizes differ. Also prints how many pixels differ at all and
// the box around them, to tell a moved car from a changed renderer.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s A.png B.png [--mean M] [--share S] [--threshold T]\n", argv[0]);
    return 2;
  }
  double maxMean = 1.5, maxShare = 1.0;
  int threshold = 16;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--mean")) maxMean = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--share")) maxShare = std::atof(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--threshold")) threshold = std::atoi(argv[i + 1]);
  }
  int wa = 0, ha = 0, wb = 0, hb = 0, n = 0;
  unsigned char* a = stbi_load(argv[1], &wa, &ha, &n, 3);
  unsigned char* b = stbi_load(argv[2], &wb, &hb, &n, 3);
  if (!a || !b || wa != wb || ha != hb) {
    std::fprintf(stderr, "image_diff: cannot compare %s (%dx%d) and %s (%dx%d)\n", argv[1], wa, ha, argv[2], wb, hb);
    stbi_image_free(a);
    stbi_image_free(b);
    return 2;
  }
  const long pixels = long(wa) * ha;
  double sum = 0;
  int largest = 0;
  long over = 0, changed = 0;
  int x0 = wa, y0 = ha, x1 = -1, y1 = -1;
  for (long p = 0; p < pixels; ++p) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(a[p * 3 + c]) - int(b[p * 3 + c]));
      sum += d;
      worst = std::max(worst, d);
    }
    largest = std::max(largest, worst);
    if (worst > threshold) ++over;
    if (worst == 0) continue;
    ++changed;
    const int x = int(p % wa), y = int(p / wa);
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  stbi_image_free(a);
  stbi_image_free(b);
  const double mean = sum / double(pixels * 3);
  const double share = 100.0 * double(over) / double(pixels);
  const bool ok = mean <= maxMean && share <= maxShare;
  std::printf("%-40s mean %.3f  max %3d  pixels off by >%d: %.3f %%  %s\n", argv[2], mean, largest, threshold, share,
              ok ? "ok" : "OVER TOLERANCE");
  if (changed) std::printf("  %ld pixels differ, within x %d..%d, y %d..%d (from the top)\n", changed, x0, x1, y0, y1);
  return ok ? 0 : 1;
}
