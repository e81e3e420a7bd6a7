#pragma once

// How a saved record becomes JSON text and back. Each record type the game saves specialises it:
//
//   template <>
//   struct JsonSerializer<MyRecord> {
//       static std::string ToJson(MyRecord& record);
//       // Reads over a copy of `base`; the result has `ok`, `record` and `error` ("<fileLabel>: <what>").
//       static MyReadResult FromJson(std::string_view text, std::string_view fileLabel, const MyRecord&
//       base);
//   };

namespace gr {

template <class DataType>
struct JsonSerializer;

}  // namespace gr
