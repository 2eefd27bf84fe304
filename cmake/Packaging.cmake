# The Debian package, made by CPack from the install rules (scripts/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME furwatch)
set(CPACK_PACKAGE_VENDOR "Furwatch authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pet shop stock list with birthday reminders")
# One paragraph; CPack indents its lines for the control file.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Furwatch keeps the stock list of a small pet shop and reminds its user of"
    "the animals' birthdays: a grid of entries with money columns and totals, a"
    "small dialog to edit them, list files ending in .pet, and a reminder test"
    "for birthdays today, a few days ahead or a few days behind. furwatch-cli"
    "runs the same reminders and reports without a window.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The name and address that the project's commits carry; the changelog is signed with it.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "Seed c210d0be maintainers <maintainers@users.noreply.c-seed-c210d0be.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the platform plugin and the fonts the windows ask
# for are loaded at run time, so no linker sees them. The desktop and MIME databases are
# rebuilt by those two packages' triggers when a package adds files to their folders; named
# here, since nothing else brings in desktop-file-utils.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core, desktop-file-utils, shared-mime-info")
include(CPack)

if(FURWATCH_BUILD_TESTS)
    add_subdirectory(tests/install)
endif()
