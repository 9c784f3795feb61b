# Writes OUT, a C++ file holding the bytes of every recordNN.scr in SRC_DIR, in record order.
file(GLOB sources RELATIVE ${SRC_DIR} ${SRC_DIR}/record[0-9][0-9].scr)
list(SORT sources)
set(body "")
set(table "")
set(n 0)
foreach(name ${sources})
  file(READ ${SRC_DIR}/${name} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "const char kSource${n}[] = {${bytes} 0};\n")
  string(APPEND table "      {\"${name}\", std::string_view(kSource${n}, ${size})},\n")
  math(EXPR n "${n} + 1")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from kscrib/scr_sources/record*.scr at build time; do not edit.
#include \"kscrib/scr_sources/embedded_screens.h\"

namespace kscrib {
namespace {
${body}}  // namespace

const std::vector<EmbeddedScreen>& EmbeddedScreenSources() {
  static const std::vector<EmbeddedScreen> sources = {
${table}  };
  return sources;
}

}  // namespace kscrib
")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.tmp ${OUT})
file(REMOVE ${OUT}.tmp)
