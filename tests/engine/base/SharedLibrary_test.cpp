#include "engine/base/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace nestguard {

namespace {

using Cosine = double(double);

// A library opened when first needed either works whole or says why it cannot: a missing
// library or a missing function leaves it unusable, with a reason naming what is missing.
TEST(SharedLibrary, IsUsableOnlyWithTheLibraryAndEveryFunctionFound) {
    struct Case {
        const char* soname;
        const char* function;
        bool usable;
        const char* reason;  // part of error(); "" when usable
    };
    const Case cases[] = {
        {"libm.so.6", "cos", true, ""},
        {"libm.so.6", "no_such_function_here", false, "libm.so.6 has no no_such_function_here"},
        {"libno-such-library.so.7", "cos", false, "libno-such-library.so.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.soname) + " " + c.function);
        ng::SharedLibrary library(c.soname);
        Cosine* cosine = nullptr;
        library.bind(cosine, c.function);
        EXPECT_EQ(library.isUsable(), c.usable);
        EXPECT_EQ(cosine != nullptr, c.usable);
        EXPECT_NE(library.error().find(c.reason), std::string::npos) << library.error();
        if (c.usable) {
            EXPECT_EQ(library.error(), "");
            EXPECT_DOUBLE_EQ(cosine(0.5), std::cos(0.5));
        }
    }
}

// The first function missing is the one named, and later ones found do not hide it.
TEST(SharedLibrary, NamesTheFirstMissingFunction) {
    ng::SharedLibrary library("libm.so.6");
    Cosine* first = nullptr;
    Cosine* missing = nullptr;
    Cosine* later = nullptr;
    library.bind(first, "cos");
    library.bind(missing, "not_in_libm");
    library.bind(later, "sin");
    EXPECT_TRUE(library.isOpen());
    EXPECT_FALSE(library.isUsable());
    EXPECT_EQ(library.error(), "libm.so.6 has no not_in_libm");
    EXPECT_NE(later, nullptr);
}

}  // namespace

}  // namespace nestguard
