# The Debian package: `cpack -G DEB` in a build folder (scripts/package
# builds a Release editor and runs it) makes korvelin_<version>_amd64.deb.
# Its dependencies on libraries come from the binaries (dpkg-shlibdeps);
# what the editor loads without linking it is named here.
set(CPACK_PACKAGE_NAME korvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vostrela)
set(CPACK_PACKAGE_CONTACT "Korvelin developers <korvelin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "raster picture editor for BMP, JPEG, GIF, icons and metafiles")
set(CPACK_PACKAGE_DESCRIPTION "Korvelin opens BMP, JPEG, GIF, icons and cursors, the icons of program
files and WMF/EMF metafiles, draws figures, text, stencils, gradients and
fills, selects and moves fragments, mirrors, rotates and colour-corrects, and
saves BMP, JPEG and GIF, with undo without a limit, a folder viewer and an
icon chooser. korvelin-convert runs the same readers, operations and writers
from the command line.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window system plugin of the toolkit and the face that answers to
# "Arial" are loaded by name, not linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")
# PNG, TIFF and WebP through the picture dialog; the desktop's file types.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins, shared-mime-info, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
