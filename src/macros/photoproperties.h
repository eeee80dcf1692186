#pragma once
// Names in the property tree of a photo (see photometadatareader.h).

#include <QLatin1String>

// The photo's EXIF values; IFD0 values are nested under kTiffDictionary and
// GPS values under kGpsDictionary, so a key lookup that searches nested
// dictionaries finds "Model" or "GPSLatitude" through "{Exif}" too.
inline constexpr QLatin1String kExifDictionary("{Exif}");
inline constexpr QLatin1String kTiffDictionary("{TIFF}");
inline constexpr QLatin1String kGpsDictionary("{GPS}");
inline constexpr QLatin1String kIptcDictionary("{IPTC}");
// Dots per inch of the file (72 when none is stated), as reals.
inline constexpr QLatin1String kDpiWidth("DPIWidth");
inline constexpr QLatin1String kDpiHeight("DPIHeight");
