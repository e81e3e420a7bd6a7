#pragma once

// The game's log: three levels, {0}-style placeholders, one replaceable sink.
//
//   Log::Info("Loaded {0} cities in {1} s", count, seconds);
//   Log::Warning(this, "Releasing a non used object");      // context object: its name goes with the line
//   LogCapture capture;                                       // tests: collect lines instead of printing
//   EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Releasing a non used object"));
//
// Placeholders: {N} is replaced by argument N; "{{" and "}}" give literal braces; an index without an
// argument stays as written. Arguments are printed with operator<<, except: floats and doubles in the
// shortest form that reads back the same ("0.1", "3", "1e-07"), bools as "true"/"false", enums as their
// number, objects (any gr::Object, pointer or reference) by name ("null" for a null pointer), glm vectors
// as "(x, y, z)". A format specifier after a colon ("{0:F2}") is accepted and ignored.
//
// The sink is called on the frame thread, synchronously. The default sink writes "[info] text",
// "[warning] text" or "[error] text" to stderr, with " (context: name)" when a context object is given.

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace gr {

class Object;

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

namespace detail {

std::string FormatFloat(double value, int maxDigits);
std::string ObjectName(const Object* object);
std::string FormatWithArgs(std::string_view format, const std::vector<std::string>& args);

template <class T>
std::string LogArg(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<D, float>) {
        return FormatFloat(value, 9);
    } else if constexpr (std::is_same_v<D, double> || std::is_same_v<D, long double>) {
        return FormatFloat(static_cast<double>(value), 17);
    } else if constexpr (std::is_same_v<D, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<D>) {
        return std::to_string(static_cast<long long>(value));
    } else if constexpr (std::is_integral_v<D>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        // Only a real pointer can be null; an array (a string literal) is never compared.
        if constexpr (std::is_pointer_v<T>) {
            if (value == nullptr) return "null";
        }
        return std::string(std::string_view(value));
    } else if constexpr (std::is_pointer_v<D> &&
                         std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<D>>>) {
        return ObjectName(value);
    } else if constexpr (std::is_base_of_v<Object, D>) {
        return ObjectName(&value);
    } else if constexpr (std::is_same_v<D, glm::vec2>) {
        return "(" + LogArg(value.x) + ", " + LogArg(value.y) + ")";
    } else if constexpr (std::is_same_v<D, glm::vec3>) {
        return "(" + LogArg(value.x) + ", " + LogArg(value.y) + ", " + LogArg(value.z) + ")";
    } else if constexpr (std::is_same_v<D, glm::vec4>) {
        return "(" + LogArg(value.x) + ", " + LogArg(value.y) + ", " + LogArg(value.z) + ", " +
               LogArg(value.w) + ")";
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

}  // namespace detail

// Formats like the log does, for code that builds the same kind of texts without logging them.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return detail::FormatWithArgs(format, {});
    } else {
        return detail::FormatWithArgs(format, {detail::LogArg(args)...});
    }
}

class Log {
public:
    using Sink = std::function<void(LogLevel level, std::string_view message)>;

    // An empty sink restores the default (stderr).
    static void SetSink(Sink sink);
    static const Sink& GetSink();

    // The context object of the line being written, for sinks that want it; null outside a sink call or
    // when the line has none.
    static const Object* CurrentContext();

    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    template <class... Args>
    static void Info(std::string_view format, const Args&... args) {
        Write(LogLevel::Info, Format(format, args...));
    }
    template <class... Args>
    static void Warning(std::string_view format, const Args&... args) {
        Write(LogLevel::Warning, Format(format, args...));
    }
    template <class... Args>
    static void Error(std::string_view format, const Args&... args) {
        Write(LogLevel::Error, Format(format, args...));
    }

    template <class... Args>
    static void Info(const Object* context, std::string_view format, const Args&... args) {
        Write(LogLevel::Info, Format(format, args...), context);
    }
    template <class... Args>
    static void Warning(const Object* context, std::string_view format, const Args&... args) {
        Write(LogLevel::Warning, Format(format, args...), context);
    }
    template <class... Args>
    static void Error(const Object* context, std::string_view format, const Args&... args) {
        Write(LogLevel::Error, Format(format, args...), context);
    }
};

// Collects every line written while it lives (nothing reaches the previous sink), then puts the previous
// sink back. Captures nest.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
        std::string context;  // name of the context object, empty without one
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    // Lines of one level, texts only, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(LogLevel level, std::string_view text) const;  // a line with exactly this text
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    Log::Sink previous;
};

}  // namespace gr
