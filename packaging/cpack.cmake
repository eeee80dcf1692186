# The Debian package: `cpack -G DEB` (or `make package`) in the build folder.
# Shared-library dependencies are computed by dpkg-shlibdeps; what the
# programs run without linking to it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlisk)
set(CPACK_PACKAGE_VENDOR "The Orlisk developers")
set(CPACK_PACKAGE_CONTACT "The Orlisk developers <orlisk@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "watermark photographs in batches")
set(CPACK_PACKAGE_DESCRIPTION
    "Orlisk puts watermarks on many photographs at once: text with macros\n\
(file name, dates, any EXIF or IPTC value), logos, shapes and QR codes,\n\
with a colour filter, a border and a drop shadow. Each photo is resized,\n\
renamed and written as JPEG, PNG, TIFF, GIF, BMP or PDF with its metadata\n\
and the photographer's copyright fields.\n\
.\n\
orlisk-batch runs the same batches from the command line.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/orlisk/orlisk")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ExifTool carries the metadata; Qt's platform plugins open the window (and
# the offscreen one runs orlisk-batch); the image-format plugins read and write
# TIFF.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libimage-exiftool-perl, qt6-qpa-plugins, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
