/*
 * Formats log messages and hands them to one replaceable sink. Write publishes the context object
 * in a static slot for the length of the sink call, so a sink receives only level and text and
 * asks Log::CurrentContext for the rest. LogCapture swaps in a sink that stores lines and puts the
 * previous one back when destroyed. The detail functions turn arguments into text and place them
 * in the format string.
 */
#include "platform/engine/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Object.h"

namespace gr {

namespace {

void DefaultSink(LogLevel level, std::string_view message) {
    std::string line = "[";
    line += LogLevelName(level);
    line += "] ";
    line += message;
    if (const Object* context = Log::CurrentContext()) {
        line += " (context: ";
        line += context->name();
        line += ")";
    }
    line += '\n';
    // The line is assembled first so that it goes out in a single write.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// A local static is built on first use, so logging also works during the static initialisation of
// other files.
Log::Sink& SinkSlot() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

const Object*& ContextSlot() {
    static const Object* context = nullptr;
    return context;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value cast from outside the enumerators.
    return "info";
}

namespace detail {

std::string FormatFloat(double value, int maxDigits) {
    // NaN equals nothing, itself included, so the round-trip test below could not succeed for it.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    // Fewest significant digits that read back as the same value (float or double as asked).
    char buffer[64];
    // A maxDigits of 9 or less means a float: 0.1f widened to double is 0.10000000149, but "0.1"
    // already reads back as the same float, so one digit is enough.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
        const double back = std::strtod(buffer, nullptr);
        const bool same =
            maxDigits <= 9 ? static_cast<float>(back) == static_cast<float>(value) : back == value;
        if (same) break;
    }
    std::string text = buffer;
    // %g switches to an exponent for large whole numbers ("1e+06"); print those plainly.
    const auto e = text.find('e');
    // 1000000 comes out as "1e+06" and is reprinted as "1000000"; 0.00001 stays "1e-05", and
    // values from 1e15 up keep their exponent.
    if (e != std::string::npos && std::fabs(value) >= 1.0 && std::fabs(value) < 1e15) {
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        text = buffer;
    }
    return text;
}

std::string ObjectName(const Object* object) {
    return object ? object->name() : std::string("null");
}

// Replaces {0}, {1} and so on with args; a placeholder that names no argument stays as written, so
// "{0} of {1}" with the single argument 7 gives "7 of {1}". Inserted text is not scanned again.
std::string FormatWithArgs(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Doubled braces are handled before placeholders, so "{{0}}" prints {0}.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            const size_t close = format.find('}', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view inside = format.substr(i + 1, close - i - 1);
                // Whatever follows a colon is dropped: {0:F2} inserts args[0] unchanged.
                const std::string_view indexText = inside.substr(0, inside.find(':'));
                size_t index = 0;
                // At most five digits, which keeps index far from overflow.
                bool numeric = !indexText.empty() && indexText.size() < 6;
                for (char d : indexText) {
                    if (d < '0' || d > '9') {
                        numeric = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(d - '0');
                }
                if (numeric && index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace detail

void Log::SetSink(Sink sink) {
    // An empty sink brings back the default, so Write has something to call.
    SinkSlot() = sink ? std::move(sink) : Sink(DefaultSink);
}

const Log::Sink& Log::GetSink() {
    return SinkSlot();
}

const Object* Log::CurrentContext() {
    return ContextSlot();
}

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    // Restored afterwards so that a sink that logs itself gets its own context back when the inner
    // call returns.
    const Object* previous = ContextSlot();
    ContextSlot() = context;
    SinkSlot()(level, message);
    ContextSlot() = previous;
}

// The sink holds this, so the capture must stay at its address while installed, and nested
// captures must end in reverse order. Captured lines are not passed on to the previous sink.
LogCapture::LogCapture() : previous(Log::GetSink()) {
    Log::SetSink([this](LogLevel level, std::string_view message) {
        const Object* context = Log::CurrentContext();
        // The name is copied because the object may be gone by the time the lines are examined.
        lines.push_back({level, std::string(message), context ? context->name() : std::string()});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : lines)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

// Matches the whole text, not a part of it.
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : lines)
        if (line.level == level && line.text == text) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int count = 0;
    for (const auto& line : lines) count += line.level == level ? 1 : 0;
    return count;
}

}  // namespace gr
