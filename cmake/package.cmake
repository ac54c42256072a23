# The Debian package: cpack -G DEB in the build tree makes
# ledgerwick_<version>_<arch>.deb of what cmake --install puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ledgerwick)
set(CPACK_PACKAGE_VERSION ${LW_VERSION})
set(CPACK_PACKAGE_CONTACT ${LW_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "job and bid keeper for building contractors")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Ledgerwick keeps the jobs, bids and money figures of a building contractor
and prints the reports the business runs on: daily bid activity, job status
by fiscal year, the monthly bid sheet, and work in progress and completed.
It is a single-user, text-mode program for an 80 x 25 terminal, driven by
the keyboard or the mouse, with its data in keyed index files of its own.

The companion tool lwtool checks, dumps and fills data directories.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, worked out by dpkg-shlibdeps from the
# binaries themselves (libc6, libstdc++6, libtinfo6); libcups2 and libpq5,
# which the printer ports and the database store load only when a report
# goes to a CUPS queue or the job book is on a server, are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF module (lib/ledgerwick/modules/ledgerwick-pdf.so) links cairo and pango,
# which shlibdeps finds too; its monospace face is a package of its own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2, libpq5, fonts-dejavu-core")
# The back-up and restore and the floppy formatter run these programs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "arj, zip, unzip, mtools")
# The LHA method needs a Java runtime as well.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "jlha-utils")
include(CPack)
