#include "cli/loaded_image.h"

#include "cli/report.h"
#include "hexfile/bufferexchange.h"

bool ReadImage(const std::string& file, EditBuffer& state) {
  std::unique_ptr<Tihr> image = LoadIntoBuffer(file, state.Buffer.get(), state.Total);
  if (image->Status != kStatusGood) {
    ReportError(file, ReadFailureReason(*image));
    return false;
  }
  state.HexImage = std::move(image);
  return true;
}

std::string BeyondImage(const std::string& what, const std::string& text, std::int64_t index,
                        std::int32_t total) {
  if (index >= 0 && index < total) return {};
  return what + " " + text + " lies beyond the image's " + std::to_string(total) + " bytes";
}
