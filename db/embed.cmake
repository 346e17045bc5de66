# Writes OUT, a C++ source holding the files FILES (a ;-list) as (name, text) pairs of
# db::CsvFile, returned by the function FUNCTION.
set(body "// Made by db/embed.cmake from the files beside it; edit those, not this.\n#include \"db/import.h\"\n\nnamespace db {\n\nconst std::vector<CsvFile>& ${FUNCTION}() {\n  static const std::vector<CsvFile> files = {\n")
foreach(f IN LISTS FILES)
  get_filename_component(name "${f}" NAME)
  file(READ "${f}" text)
  string(APPEND body "      {\"${name}\", R\"qvcsv(${text})qvcsv\"},\n")
endforeach()
string(APPEND body "  };\n  return files;\n}\n\n}  // namespace db\n")
file(WRITE "${OUT}.tmp" "${body}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
