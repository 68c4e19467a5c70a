#pragma once

#include <functional>
#include <optional>
#include <string>

namespace ng {

// Static methods the host offers the game, looked up by class name, method name and JNI-style
// signature ("()Ljava/lang/String;", "()V") at every call, so the game can ask whether the
// host has a method and do without it when not. Main thread only.
class HostBridge {
public:
    using StringMethod = std::function<std::string()>;
    using VoidMethod = std::function<void()>;

    // Registering again under the same class, name and signature replaces the method; an
    // empty function removes it.
    static void registerStringMethod(const std::string& cls, const std::string& name,
                                     const std::string& signature, StringMethod method);
    static void registerVoidMethod(const std::string& cls, const std::string& name,
                                   const std::string& signature, VoidMethod method);

    // The method's result; nullopt when there is no string method under that key.
    static std::optional<std::string> callStringMethod(const std::string& cls,
                                                       const std::string& name,
                                                       const std::string& signature);
    // False, and nothing happens, when there is no void method under that key.
    static bool callVoidMethod(const std::string& cls, const std::string& name,
                               const std::string& signature);
    static bool hasMethod(const std::string& cls, const std::string& name,
                          const std::string& signature);
    // Forgets every method.
    static void clear();
};

}  // namespace ng
