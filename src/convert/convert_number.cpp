#include "convert/convert.h"
#include "convert/paper_conversion.h"

namespace tessarin {

void ConvertNumber(const std::string& num, const std::string& base, const std::string& toBase,
                   std::string& result) {
  ConvertOnPaper(num, base, toBase, result);
}

}  // namespace tessarin
