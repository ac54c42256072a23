# The PDF layer loads its module (modules/pdf) with dlopen; it names the
# module's installed directory relative to the installed programs. A private
# module lives under lib/<package>/, whatever the system's multiarch
# directory, one level down: no library the linker looks for, so the package
# needs no ldconfig run.
set(LW_MODULE_DIR lib/ledgerwick/modules)
file(RELATIVE_PATH lw_module_dir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${LW_MODULE_DIR})
target_compile_definitions(lw_pdf PRIVATE LW_INSTALLED_MODULE_DIR="${lw_module_dir}")
target_link_libraries(lw_pdf PRIVATE ${CMAKE_DL_LIBS})
