<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>AboutBox</name>
    <message>
        <source>&lt;b&gt;Orlisk&lt;/b&gt; %1&lt;p&gt;Watermarks photographs in batches: text, logos, shapes and QR codes, with filters, borders and shadows.&lt;/p&gt;&lt;p&gt;%2&lt;/p&gt;&lt;p&gt;Free software under the GNU General Public License, version 3 or later.&lt;/p&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Orlisk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for ExifTool...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No ExifTool program found: photos are written without their metadata.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadata through ExifTool %1 (%2).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddFolderDialog</name>
    <message>
        <source>Include subfolders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Formats to include:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input Folder cannot be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the folder from where the Images are to be added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Extension list cannot be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select atleast one Extension to be included</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Alerts</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutoNumberDialog</name>
    <message>
        <source>Continue from the last run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digits:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increment:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BatchRunner</name>
    <message>
        <source>The page could not be added to the PDF document.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Written without its metadata: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ColorButton</name>
    <message>
        <source>Choose a Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2 % opaque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour %1: click to choose another</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CombinedPdfWriter</name>
    <message>
        <source>The combined PDF cannot be created in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The combined PDF could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The combined PDF could not take another page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The combined PDF has no pages.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The combined PDF could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The combined PDF could not be named: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The combined PDF could not be named: every name is taken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking failed: the photo&apos;s page has no pixels.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CopyrightEditor</name>
    <message>
        <source>Copyright Metadata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright status:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyrighted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Public Domain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CopyrightFile</name>
    <message>
        <source>The application data folder is not available.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataFolders</name>
    <message>
        <source>No folder for application data was found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EffectsEditor</name>
    <message>
        <source>All sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place watermarks on the border</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Border and Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 border thickness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thickness of all sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Border</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All around</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blur radius:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExifToolDialog</name>
    <message>
        <source>ExifTool Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The ExifTool program copies metadata and copyright fields into JPEG and TIFF outputs. Leave the path empty to use the one found on PATH.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>exiftool on PATH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool program path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This session runs %1, named with --exiftool.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the ExifTool Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No ExifTool program was found on PATH: photos are written without their metadata.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not an ExifTool program that can be run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool %1 at %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExifToolProcess</name>
    <message>
        <source>ExifTool ended abnormally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool ended with exit status %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool did not answer within %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool was interrupted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExifToolTransfer</name>
    <message>
        <source>ExifTool was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The run was interrupted before ExifTool copied the metadata.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool stopped answering (%1); the metadata of the run&apos;s remaining photos is not copied.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FailureReasons</name>
    <message>
        <source>Watermarking failed: photos cannot be written as %1 files. Choose JPEG, PNG, TIFF, GIF, BMP or PDF as the output format instead of &quot;Same as source image&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>extensionless</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking failed: not enough memory to %1 (%2 x %3 pixels).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking failed: no output folder is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking failed: an unexpected internal error stopped this photo.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilterWindow</name>
    <message>
        <source>Photo Filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FullScreenView</name>
    <message>
        <source>Exit Full Screen</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GifEncoder</name>
    <message>
        <source>GIF encoding failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GIF cannot hold an image of %1 x %2 pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GIF encoding failed: the colours could not be reduced.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageEncoder</name>
    <message>
        <source>The %1 image cannot be encoded: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory to encode the image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flatten the photo onto white</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The JPEG XL image cannot be encoded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The WebP image cannot be encoded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory to encode the WebP image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo is too large for a WebP file at this quality.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WebP images are at most %1 pixels wide and high; this output is %2 x %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageListController</name>
    <message>
        <source>Add Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s) could not be opened.</source>
        <translation>
            <numerusform>%n dropped file could not be opened.</numerusform>
            <numerusform>%n dropped files could not be opened.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>This folder holds %n photo(s) whose names are not UTF-8, which the file dialog cannot show or hand over:</source>
        <translation>
            <numerusform>This folder holds %n photo whose name is not UTF-8, which the file dialog cannot show or hand over:</numerusform>
            <numerusform>This folder holds %n photos whose names are not UTF-8, which the file dialog cannot show or hand over:</numerusform>
        </translation>
    </message>
    <message>
        <source>Add them to the list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos the file dialog cannot show</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n selected file(s) could not be opened.</source>
        <translation>
            <numerusform>%n selected file could not be opened.</numerusform>
            <numerusform>%n selected files could not be opened.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImageSection</name>
    <message>
        <source>Resize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make colour transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (*.jpg *.JPG *.gif *.GIF *.jpeg *.JPEG *.png *.PNG *.tif *.TIF *.tiff *.TIFF)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longer Side</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImageTableModel</name>
    <message>
        <source>Not watermarked yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportExportDialog</name>
    <message>
        <source>Browse...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please browse and select the folder from where the settings are to be imported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please browse and select the folder  where the settings are to be exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark settings (*.ors *.ORS)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InvisibleMark</name>
    <message>
        <source>Not marked: %1 x %2 pixels is too small to carry an invisible mark (the shorter side needs at least %3 pixels).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Written, but its invisible mark does not read back from the file written (%1 x %2 pixels).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The invisible mark text is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The invisible mark text &quot;%1&quot; is %2 bytes of UTF-8; at most %3 fit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The invisible mark text contains a zero character.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JpegEncoder</name>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LosslessJpeg</name>
    <message>
        <source>its JPEG data cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a CMYK JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it uses arithmetic coding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its colour model cannot be kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the decoder warned about its data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a JPEG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its size is not the one laid out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its colour profile cannot be used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the blocks under its watermarks cannot be coded anew</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MacroMenu</name>
    <message>
        <source>EXIF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IPTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Add Photos...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Watermarking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fit to Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Screen Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ExifTool Program...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Text Watermark...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Image Watermark...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Shape Watermark...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add QR Code Watermark...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo Filter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Border and Shadow...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright Metadata...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Orlisk...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Toggle Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Selected Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove All Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Photos&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Watermarks&lt;/b&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Invisible Mark…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MarkReadCommand</name>
    <message>
        <source>Invisible Mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a photo in the list first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 carries the invisible mark &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No invisible mark was found in %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No link to the photo could be made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>The output file %1 cannot be created: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output file %1 cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputNaming</name>
    <message>
        <source>The output name &quot;%1&quot; is not a valid file name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output folder %1 would be named as its photo&apos;s folder, whose name is not UTF-8; rename that folder or write without keeping folders.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputOptionsDialog</name>
    <message>
        <source>JPEG quality:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Combine into one PDF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep directory structure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preserve aspect ratio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t enlarge small photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude All also leaves out the copyright fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>W px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Metadata:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude Geolocation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exclude All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings have been saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings cannot be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as source image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The quality of JPEG, WebP, AVIF, JPEG XL and HEIC outputs. At the same number the web formats look about like the JPEG and are smaller; at 100, WebP and JPEG XL are lossless.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the original JPEG data outside the watermarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG, TIFF, GIF, PDF, WebP, AVIF, JPEG XL and HEIC keep transparency; JPEG and BMP show transparent areas on white.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible mark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>up to 8 bytes, such as an ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A short text spread invisibly through every output photo, read back with Read Invisible Mark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputReveal</name>
    <message>
        <source>Watermarked Photos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The watermarked photos are in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The watermarked photos are in:
%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputSettingsFile</name>
    <message>
        <source>The application data folder is not available.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PdfEncoder</name>
    <message>
        <source>The PDF page could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The PDF page could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotoDecoder</name>
    <message>
        <source>Image may be damaged or use a file format not supported by Orlisk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo is too large to process: %1 x %2 pixels (at most %3 megapixels are supported).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo is an animation; only its first frame is used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo has %1 pages; only its first page is used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends after %1 of the photo&apos;s %2 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ends inside the image data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>damaged sensor data at byte %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PhotoPipeline</name>
    <message>
        <source>The output size %1 x %2 pixels is too large (at most %3 megapixels are supported).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output %1 would replace a photo of the list; choose another output folder or rename pattern.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo&apos;s name cannot be handed to ExifTool.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo %1 no longer exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo %1 cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking failed: the resize options give an output of %1 x %2 pixels, which has no pixels.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>scale the photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>draw the watermarks on the photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo %1 cannot be opened: its name is not UTF-8 and no link to it can be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The photo %1 is not a regular file (a %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>named pipe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>character device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>block device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>special file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the photos are resized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an invisible mark is added to every pixel&apos;s brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a filter is applied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a border or shadow is added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the output is not JPEG</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlacementSection</name>
    <message>
        <source>Horizontal tiling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>spacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical tiling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tiling:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Padding:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rotation presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horizontal tiling spacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical tiling spacing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom position from the left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom position from the top</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left padding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Top padding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right padding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bottom padding</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewArea</name>
    <message>
        <source>This photo cannot be read:
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewPhoto</name>
    <message>
        <source>No link to the photo could be made.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>The batch could not be started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of Orlisk is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The version information could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QrSection</name>
    <message>
        <source>Text to encode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Macro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Too small to scan&lt;/b&gt; on the selected photo: a square of the code gets %1 px. Make the code at least %2 px wide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code size unit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunController</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 file in the output folder would be replaced by this run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files in the output folder would be replaced by this run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pausing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>

Watermark the photos without it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos with the same output name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing to Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No photo in the list is checked. Check the photos to watermark, then start again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermarking in Progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to stop watermarking and quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 photos are done. If you quit now, the photos not yet done are not written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>Watermark process completed successfully</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark process completed but some Photos produced Error
Double Click the Image Entry to know the problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
The photos were written, but their metadata was not transferred: ExifTool was not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Photos in a row failed to save, Would you like to  continue watermarking?
We recommend stopping the process and run as administrator.
Select No to stop watermarking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark process completed but some Photos were written without their metadata
Double Click the Image Entry to know the problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
1 photo was written without its metadata: ExifTool failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>
%1 photos were written without their metadata: ExifTool failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 photos, %2 files written, %3 replaced by a later photo of the same name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR code too small to scan on 1 photo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the first frame or page was used of 1 photo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the first frame or page was used of %1 photos: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR code too small to scan on %1 photos: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark process completed but the invisible mark of some Photos cannot be read back
Double Click the Image Entry to know the problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible mark unreadable on 1 photo: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible mark unreadable on %1 photos: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 photos kept their original JPEG data outside the watermarks.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 were written as usual, because %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 greyscale photo keeps its grey coding; its watermarks are grey.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 greyscale photos keep their grey coding; their watermarks are grey.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunWarnings</name>
    <message>
        <source>These logos cannot be read and would be missing from every photo:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These photos have the same output name; the later photo replaces the earlier one:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copyright record is not written: the metadata choice is &quot;Exclude All&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copyright record is not written: %1 outputs carry no metadata.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Combining into one PDF has no effect: the format is %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renaming has no effect on one combined PDF: it is named &quot;WatermarkedPhotos.pdf&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copyright record is not written: the checked photos keep their formats (%1), which carry no metadata.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Camera raw photos are written as JPEG.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SavedSettingsDialog</name>
    <message>
        <source>Saved Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Autoload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Autoload</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting Load Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the Selected Setting?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted Setting cannot be restored.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsCommands</name>
    <message>
        <source>Save Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setting could not be saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unsaved Watermarks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to save the watermark setting before quitting?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The watermarks have changes that are not saved under a name. If you don&apos;t save them, they are lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load this setting at the next start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A Setting with the same name Exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do You want to OverWrite it?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting Load Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings have been imported into Orlisk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error in importing settings. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings have been exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error in exporting settings. Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsLibrary</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a name for the setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A setting name cannot contain &quot;/&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A setting name cannot contain a NUL character.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A setting name cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The settings folder is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no setting named &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;Last Watermark&quot; is the setting each run saves for itself. Please choose another name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a settings file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShapeSection</name>
    <message>
        <source>Corners:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Solid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Swap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height unit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First gradient colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second gradient colour</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpecialCharacterWindow</name>
    <message>
        <source>Special Characters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartChecks</name>
    <message>
        <source>Output path not accessible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected path is not accessible. Please select another path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output path cannot be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select the folder for the output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longer side cannot be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the size of the longer side of the photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output format not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photos cannot be written as &quot;%1&quot;. Please choose jpg, png, tif, gif, bmp or pdf.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resize mode not supported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no resize mode %1. Please choose a percentage, a size in pixels or the longer side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invisible mark too long</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextFitWarning</name>
    <message>
        <source>&lt;b&gt;Wider than the photo&lt;/b&gt;: the text is %1 px wide on a photo %2 px wide, so it is cut at the photo&apos;s edges. Make the text smaller or shorter.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Taller than the photo&lt;/b&gt;: the text is %1 px high on a photo %2 px high, so it is cut at the photo&apos;s edges. Make the text smaller or use fewer lines.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;b&gt;Cut at the photo&apos;s edge&lt;/b&gt;: the text reaches past the photo. Change its position or padding.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextSection</name>
    <message>
        <source>Bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Underline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See-through</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Macro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Symbol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Style:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text effect:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More Characters...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Width</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longer Side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insert %1 Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align centre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Align right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Font size proportional to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shadow colour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text effect</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TipsDialog</name>
    <message>
        <source>Tips</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show tips at start-up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Tip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tips.xml</source>
        <comment>the name of the tips file in this language</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VersionCheck</name>
    <message>
        <source>No version information address is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The version information address must start with https://.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The version information is too long.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WatermarkCommands</name>
    <message>
        <source>Copyright Metadata</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copyright fields could not be written to Copyright.xml.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Do you want to remove every entry of the watermark list?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The watermarks, the photo filter, the border and shadow and the copyright record are all removed. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WatermarkEditor</name>
    <message>
        <source>Text Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR Code Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QR Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WatermarkTableModel</name>
    <message>
        <source>Border and Shadow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter - </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebCommands</name>
    <message>
        <source>Check for Updates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Videos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk Blog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk on Facebook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk on Twitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk on Google+</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You are using the latest version of Orlisk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of Orlisk is available. Would you like to download it now?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>Orlisk Homepage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk Blog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk on Facebook</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk on Twitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Orlisk on Google+</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
