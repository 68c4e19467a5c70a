#include "engine/text/TextConverter.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace ng {

namespace {

class Converter {
public:
    Converter(const char* from, const char* to) : cd_(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (isOpen()) {
            iconv_close(cd_);
        }
    }
    bool isOpen() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Four output bytes per input byte hold any conversion between the usual code pages; a target
// that needs more (a byte-order mark, say) makes the buffer grow.
constexpr std::size_t kBytesPerInputByte = 4;
constexpr std::size_t kSlack = 16;

}  // namespace

std::optional<std::string> TextConverter::convert(const std::string& in, const char* from,
                                                  const char* to) {
    if (from == nullptr || to == nullptr) {
        return std::nullopt;
    }
    Converter converter(from, to);
    if (!converter.isOpen()) {
        return std::nullopt;
    }
    std::vector<char> out(in.size() * kBytesPerInputByte + kSlack);
    char* input = const_cast<char*>(in.data());
    std::size_t inputLeft = in.size();
    std::size_t used = 0;
    for (;;) {
        char* output = out.data() + used;
        std::size_t outputLeft = out.size() - used;
        // The whole input in one call, then a call without input to finish any shift state.
        char** source = inputLeft > 0 ? &input : nullptr;
        std::size_t result = iconv(converter.get(), source, &inputLeft, &output, &outputLeft);
        used = static_cast<std::size_t>(output - out.data());
        if (result != static_cast<std::size_t>(-1)) {
            if (source == nullptr) {
                break;
            }
            continue;
        }
        if (errno != E2BIG) {
            return std::nullopt;
        }
        out.resize(out.size() * 2);
    }
    return std::string(out.data(), used);
}

std::string TextConverter::utf8ToGbk(const std::string& utf8) {
    return convert(utf8, "utf-8", "gbk").value_or(std::string());
}

}  // namespace ng
