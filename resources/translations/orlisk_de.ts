<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <source>&lt;b&gt;Orlisk&lt;/b&gt; %1&lt;p&gt;Watermarks photographs in batches: text, logos, shapes and QR codes, with filters, borders and shadows.&lt;/p&gt;&lt;p&gt;%2&lt;/p&gt;&lt;p&gt;Free software under the GNU General Public License, version 3 or later.&lt;/p&gt;</source>
        <translation>&lt;b&gt;Orlisk&lt;/b&gt; %1&lt;p&gt;Versieht Fotos stapelweise mit Wasserzeichen: Text, Logos, Formen und QR-Codes, mit Filtern, Rahmen und Schatten.&lt;/p&gt;&lt;p&gt;%2&lt;/p&gt;&lt;p&gt;Freie Software unter der GNU General Public License, Version 3 oder später.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Orlisk</source>
        <translation>Über Orlisk</translation>
    </message>
    <message>
        <source>Looking for ExifTool...</source>
        <translation>ExifTool wird gesucht …</translation>
    </message>
    <message>
        <source>No ExifTool program found: photos are written without their metadata.</source>
        <translation>Kein ExifTool-Programm gefunden: Fotos werden ohne ihre Metadaten geschrieben.</translation>
    </message>
    <message>
        <source>Metadata through ExifTool %1 (%2).</source>
        <translation>Metadaten über ExifTool %1 (%2).</translation>
    </message>
</context>
<context>
    <name>AddFolderDialog</name>
    <message>
        <source>Include subfolders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>Formats to include:</source>
        <translation>Einzubeziehende Formate:</translation>
    </message>
    <message>
        <source>Choose a Folder</source>
        <translation>Ordner wählen</translation>
    </message>
    <message>
        <source>Input Folder cannot be empty</source>
        <translation>Der Eingabeordner darf nicht leer sein</translation>
    </message>
    <message>
        <source>Please select the folder from where the Images are to be added</source>
        <translation>Bitte wählen Sie den Ordner, aus dem die Bilder hinzugefügt werden sollen</translation>
    </message>
    <message>
        <source>File Extension list cannot be empty</source>
        <translation>Die Liste der Dateiendungen darf nicht leer sein</translation>
    </message>
    <message>
        <source>Please select atleast one Extension to be included</source>
        <translation>Bitte wählen Sie mindestens eine Dateiendung</translation>
    </message>
</context>
<context>
    <name>Alerts</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
</context>
<context>
    <name>AutoNumberDialog</name>
    <message>
        <source>Continue from the last run</source>
        <translation>Beim letzten Lauf fortsetzen</translation>
    </message>
    <message>
        <source>Auto Number</source>
        <translation>Automatische Nummer</translation>
    </message>
    <message>
        <source>Digits:</source>
        <translation>Stellen:</translation>
    </message>
    <message>
        <source>Start at:</source>
        <translation>Beginnen bei:</translation>
    </message>
    <message>
        <source>Increment:</source>
        <translation>Schrittweite:</translation>
    </message>
</context>
<context>
    <name>BatchRunner</name>
    <message>
        <source>The page could not be added to the PDF document.</source>
        <translation>Die Seite konnte dem PDF-Dokument nicht hinzugefügt werden.</translation>
    </message>
    <message>
        <source>Written without its metadata: </source>
        <translation>Ohne Metadaten geschrieben: </translation>
    </message>
</context>
<context>
    <name>ColorButton</name>
    <message>
        <source>Choose a Colour</source>
        <translation>Farbe wählen</translation>
    </message>
    <message>
        <source>%1, %2 % opaque</source>
        <translation>%1, %2 % deckend</translation>
    </message>
    <message>
        <source>Colour %1: click to choose another</source>
        <translation>Farbe %1: Klicken, um eine andere zu wählen</translation>
    </message>
</context>
<context>
    <name>CombinedPdfWriter</name>
    <message>
        <source>The combined PDF cannot be created in %1: %2</source>
        <translation>Das gemeinsame PDF kann in %1 nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The combined PDF could not be started.</source>
        <translation>Das gemeinsame PDF konnte nicht begonnen werden.</translation>
    </message>
    <message>
        <source>The combined PDF could not take another page.</source>
        <translation>Das gemeinsame PDF konnte keine weitere Seite aufnehmen.</translation>
    </message>
    <message>
        <source>The combined PDF has no pages.</source>
        <translation>Das gemeinsame PDF hat keine Seiten.</translation>
    </message>
    <message>
        <source>The combined PDF could not be written: %1</source>
        <translation>Das gemeinsame PDF konnte nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>The combined PDF could not be named: %1</source>
        <translation>Das gemeinsame PDF konnte nicht benannt werden: %1</translation>
    </message>
    <message>
        <source>The combined PDF could not be named: every name is taken.</source>
        <translation>Das gemeinsame PDF konnte nicht benannt werden: Alle Namen sind vergeben.</translation>
    </message>
    <message>
        <source>Watermarking failed: the photo&apos;s page has no pixels.</source>
        <translation>Das Anbringen der Wasserzeichen ist fehlgeschlagen: Die Seite des Fotos hat keine Pixel.</translation>
    </message>
</context>
<context>
    <name>CopyrightEditor</name>
    <message>
        <source>Copyright Metadata</source>
        <translation>Copyright-Metadaten</translation>
    </message>
    <message>
        <source>Copyright status:</source>
        <translation>Copyright-Status:</translation>
    </message>
    <message>
        <source>Copyrighted</source>
        <translation>Urheberrechtlich geschützt</translation>
    </message>
    <message>
        <source>Public Domain</source>
        <translation>Gemeinfrei</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
</context>
<context>
    <name>CopyrightFile</name>
    <message>
        <source>The application data folder is not available.</source>
        <translation>Der Datenordner der Anwendung ist nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>DataFolders</name>
    <message>
        <source>No folder for application data was found.</source>
        <translation>Es wurde kein Ordner für Anwendungsdaten gefunden.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; could not be created.</source>
        <translation>Der Ordner „%1“ konnte nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>EffectsEditor</name>
    <message>
        <source>All sides</source>
        <translation>Alle Seiten</translation>
    </message>
    <message>
        <source>Place watermarks on the border</source>
        <translation>Wasserzeichen auf den Rahmen setzen</translation>
    </message>
    <message>
        <source>Border and Shadow</source>
        <translation>Rahmen und Schatten</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>%1 border thickness</source>
        <translation>Rahmenbreite %1</translation>
    </message>
    <message>
        <source>Thickness of all sides</source>
        <translation>Breite aller Seiten</translation>
    </message>
    <message>
        <source>Colour</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <source>Border</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>All around</source>
        <translation>Rundherum</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>Richtung:</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>Abstand:</translation>
    </message>
    <message>
        <source>Blur radius:</source>
        <translation>Unschärferadius:</translation>
    </message>
    <message>
        <source>Colour:</source>
        <translation>Farbe:</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Schatten</translation>
    </message>
</context>
<context>
    <name>ExifToolDialog</name>
    <message>
        <source>ExifTool Program</source>
        <translation>ExifTool-Programm</translation>
    </message>
    <message>
        <source>The ExifTool program copies metadata and copyright fields into JPEG and TIFF outputs. Leave the path empty to use the one found on PATH.</source>
        <translation>Das ExifTool-Programm überträgt Metadaten und Copyright-Felder in JPEG- und TIFF-Ausgaben. Lassen Sie den Pfad leer, um das im PATH gefundene zu verwenden.</translation>
    </message>
    <message>
        <source>exiftool on PATH</source>
        <translation>exiftool im PATH</translation>
    </message>
    <message>
        <source>ExifTool program path</source>
        <translation>Pfad des ExifTool-Programms</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>This session runs %1, named with --exiftool.</source>
        <translation>Diese Sitzung verwendet %1, angegeben mit --exiftool.</translation>
    </message>
    <message>
        <source>Choose the ExifTool Program</source>
        <translation>ExifTool-Programm wählen</translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation>Wird geprüft …</translation>
    </message>
    <message>
        <source>No ExifTool program was found on PATH: photos are written without their metadata.</source>
        <translation>Im PATH wurde kein ExifTool-Programm gefunden: Fotos werden ohne ihre Metadaten geschrieben.</translation>
    </message>
    <message>
        <source>%1 is not an ExifTool program that can be run.</source>
        <translation>%1 ist kein ausführbares ExifTool-Programm.</translation>
    </message>
    <message>
        <source>ExifTool %1 at %2</source>
        <translation>ExifTool %1 unter %2</translation>
    </message>
</context>
<context>
    <name>ExifToolProcess</name>
    <message>
        <source>ExifTool ended abnormally</source>
        <translation>ExifTool wurde unerwartet beendet</translation>
    </message>
    <message>
        <source>ExifTool ended with exit status %1</source>
        <translation>ExifTool wurde mit dem Status %1 beendet</translation>
    </message>
    <message>
        <source>ExifTool did not answer within %1 seconds.</source>
        <translation>ExifTool hat nicht innerhalb von %1 Sekunden geantwortet.</translation>
    </message>
    <message>
        <source>ExifTool was interrupted.</source>
        <translation>ExifTool wurde unterbrochen.</translation>
    </message>
</context>
<context>
    <name>ExifToolTransfer</name>
    <message>
        <source>ExifTool was not found.</source>
        <translation>ExifTool wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>ExifTool failed.</source>
        <translation>ExifTool ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The run was interrupted before ExifTool copied the metadata.</source>
        <translation>Der Lauf wurde unterbrochen, bevor ExifTool die Metadaten kopiert hat.</translation>
    </message>
    <message>
        <source>ExifTool stopped answering (%1); the metadata of the run&apos;s remaining photos is not copied.</source>
        <translation>ExifTool antwortet nicht mehr (%1); die Metadaten der übrigen Fotos des Laufs werden nicht kopiert.</translation>
    </message>
</context>
<context>
    <name>FailureReasons</name>
    <message>
        <source>Watermarking failed: photos cannot be written as %1 files. Choose JPEG, PNG, TIFF, GIF, BMP or PDF as the output format instead of &quot;Same as source image&quot;.</source>
        <translation>Das Anbringen der Wasserzeichen ist fehlgeschlagen: Fotos können nicht als %1 geschrieben werden. Wählen Sie statt „Wie das Quellbild“ JPEG, PNG, TIFF, GIF, BMP oder PDF als Ausgabeformat.</translation>
    </message>
    <message>
        <source>extensionless</source>
        <translation>Dateien ohne Endung</translation>
    </message>
    <message>
        <source>Watermarking failed: not enough memory to %1 (%2 x %3 pixels).</source>
        <translation>Das Anbringen der Wasserzeichen ist fehlgeschlagen: Nicht genug Arbeitsspeicher, um %1 (%2 × %3 Pixel).</translation>
    </message>
    <message>
        <source>Watermarking failed: no output folder is set.</source>
        <translation>Das Anbringen der Wasserzeichen ist fehlgeschlagen: Es ist kein Ausgabeordner festgelegt.</translation>
    </message>
    <message>
        <source>Watermarking failed: an unexpected internal error stopped this photo.</source>
        <translation>Das Anbringen der Wasserzeichen ist fehlgeschlagen: Ein unerwarteter interner Fehler hat die Bearbeitung dieses Fotos abgebrochen.</translation>
    </message>
</context>
<context>
    <name>FilterWindow</name>
    <message>
        <source>Photo Filter</source>
        <translation>Fotofilter</translation>
    </message>
</context>
<context>
    <name>FullScreenView</name>
    <message>
        <source>Exit Full Screen</source>
        <translation>Vollbild verlassen</translation>
    </message>
</context>
<context>
    <name>GifEncoder</name>
    <message>
        <source>GIF encoding failed: %1</source>
        <translation>GIF-Kodierung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>GIF cannot hold an image of %1 x %2 pixels.</source>
        <translation>GIF kann kein Bild mit %1 × %2 Pixeln aufnehmen.</translation>
    </message>
    <message>
        <source>GIF encoding failed: the colours could not be reduced.</source>
        <translation>GIF-Kodierung fehlgeschlagen: Die Farben konnten nicht reduziert werden.</translation>
    </message>
</context>
<context>
    <name>ImageEncoder</name>
    <message>
        <source>The %1 image cannot be encoded: %2</source>
        <translation>Das %1-Bild kann nicht kodiert werden: %2</translation>
    </message>
    <message>
        <source>There is not enough memory to encode the image.</source>
        <translation>Es ist nicht genug Arbeitsspeicher vorhanden, um das Bild zu kodieren.</translation>
    </message>
    <message>
        <source>flatten the photo onto white</source>
        <translation>das Foto auf weißen Hintergrund zu reduzieren</translation>
    </message>
    <message>
        <source>The JPEG XL image cannot be encoded.</source>
        <translation>Das JPEG-XL-Bild kann nicht kodiert werden.</translation>
    </message>
    <message>
        <source>The WebP image cannot be encoded.</source>
        <translation>Das WebP-Bild kann nicht kodiert werden.</translation>
    </message>
    <message>
        <source>There is not enough memory to encode the WebP image.</source>
        <translation>Es ist nicht genug Arbeitsspeicher vorhanden, um das WebP-Bild zu kodieren.</translation>
    </message>
    <message>
        <source>The photo is too large for a WebP file at this quality.</source>
        <translation>Das Foto ist für eine WebP-Datei in dieser Qualität zu groß.</translation>
    </message>
    <message>
        <source>WebP images are at most %1 pixels wide and high; this output is %2 x %3.</source>
        <translation>WebP-Bilder sind höchstens %1 Pixel breit und hoch; diese Ausgabe misst %2 × %3.</translation>
    </message>
</context>
<context>
    <name>ImageListController</name>
    <message>
        <source>Add Photos</source>
        <translation>Fotos hinzufügen</translation>
    </message>
    <message>
        <source>Photos (%1)</source>
        <translation>Fotos (%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Watermark Error</source>
        <translation>Wasserzeichenfehler</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>und %n weitere</numerusform>
            <numerusform>und %n weitere</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n dropped file(s) could not be opened.</source>
        <translation>
            <numerusform>%n abgelegte Datei konnte nicht geöffnet werden.</numerusform>
            <numerusform>%n abgelegte Dateien konnten nicht geöffnet werden.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>This folder holds %n photo(s) whose names are not UTF-8, which the file dialog cannot show or hand over:</source>
        <translation>
            <numerusform>Dieser Ordner enthält %n Foto, dessen Name nicht in UTF-8 vorliegt; der Dateidialog kann es weder anzeigen noch übergeben:</numerusform>
            <numerusform>Dieser Ordner enthält %n Fotos, deren Namen nicht in UTF-8 vorliegen; der Dateidialog kann sie weder anzeigen noch übergeben:</numerusform>
        </translation>
    </message>
    <message>
        <source>Add them to the list?</source>
        <translation>Sollen sie der Liste hinzugefügt werden?</translation>
    </message>
    <message>
        <source>Photos the file dialog cannot show</source>
        <translation>Fotos, die der Dateidialog nicht anzeigen kann</translation>
    </message>
    <message numerus="yes">
        <source>%n selected file(s) could not be opened.</source>
        <translation>
            <numerusform>%n ausgewählte Datei konnte nicht geöffnet werden.</numerusform>
            <numerusform>%n ausgewählte Dateien konnten nicht geöffnet werden.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImageSection</name>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation>Proportional</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>Absolut</translation>
    </message>
    <message>
        <source>Keep aspect ratio</source>
        <translation>Seitenverhältnis beibehalten</translation>
    </message>
    <message>
        <source>Make colour transparent</source>
        <translation>Farbe transparent machen</translation>
    </message>
    <message>
        <source>Black and white</source>
        <translation>Schwarzweiß</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Wählen …</translation>
    </message>
    <message>
        <source>Logo:</source>
        <translation>Logo:</translation>
    </message>
    <message>
        <source>Choose a Logo</source>
        <translation>Logo wählen</translation>
    </message>
    <message>
        <source>Images (*.jpg *.JPG *.gif *.GIF *.jpeg *.JPEG *.png *.PNG *.tif *.TIF *.tiff *.TIFF)</source>
        <translation>Bilder (*.jpg *.JPG *.gif *.GIF *.jpeg *.JPEG *.png *.PNG *.tif *.TIF *.tiff *.TIFF)</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Longer Side</source>
        <translation>Längere Seite</translation>
    </message>
</context>
<context>
    <name>ImageTableModel</name>
    <message>
        <source>Not watermarked yet</source>
        <translation>Noch nicht bearbeitet</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Photo</source>
        <translation>Foto</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
</context>
<context>
    <name>ImportExportDialog</name>
    <message>
        <source>Browse...</source>
        <translation>Durchsuchen …</translation>
    </message>
    <message>
        <source>Import Settings</source>
        <translation>Einstellungen importieren</translation>
    </message>
    <message>
        <source>Export Settings</source>
        <translation>Einstellungen exportieren</translation>
    </message>
    <message>
        <source>Please browse and select the folder from where the settings are to be imported</source>
        <translation>Bitte wählen Sie den Ordner, aus dem die Einstellungen importiert werden sollen</translation>
    </message>
    <message>
        <source>Please browse and select the folder  where the settings are to be exported</source>
        <translation>Bitte wählen Sie den Ordner, in den die Einstellungen exportiert werden sollen</translation>
    </message>
    <message>
        <source>Choose Files...</source>
        <translation>Dateien wählen...</translation>
    </message>
    <message>
        <source>Watermark settings (*.ors *.ORS)</source>
        <translation>Wasserzeichen-Einstellungen (*.ors *.ORS)</translation>
    </message>
</context>
<context>
    <name>InvisibleMark</name>
    <message>
        <source>Not marked: %1 x %2 pixels is too small to carry an invisible mark (the shorter side needs at least %3 pixels).</source>
        <translation>Nicht markiert: %1 × %2 Pixel sind zu klein für eine unsichtbare Markierung (die kürzere Seite braucht mindestens %3 Pixel).</translation>
    </message>
    <message>
        <source>Written, but its invisible mark does not read back from the file written (%1 x %2 pixels).</source>
        <translation>Geschrieben, aber die unsichtbare Markierung lässt sich aus der geschriebenen Datei nicht zurücklesen (%1 × %2 Pixel).</translation>
    </message>
    <message>
        <source>The invisible mark text is empty.</source>
        <translation>Der Text der unsichtbaren Markierung ist leer.</translation>
    </message>
    <message>
        <source>The invisible mark text &quot;%1&quot; is %2 bytes of UTF-8; at most %3 fit.</source>
        <translation>Der Text der unsichtbaren Markierung „%1“ umfasst %2 Byte in UTF-8; höchstens %3 passen hinein.</translation>
    </message>
    <message>
        <source>The invisible mark text contains a zero character.</source>
        <translation>Der Text der unsichtbaren Markierung enthält ein Nullzeichen.</translation>
    </message>
</context>
<context>
    <name>JpegEncoder</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>LosslessJpeg</name>
    <message>
        <source>its JPEG data cannot be read</source>
        <translation>seine JPEG-Daten nicht lesbar sind</translation>
    </message>
    <message>
        <source>it is a CMYK JPEG</source>
        <translation>es ein CMYK-JPEG ist</translation>
    </message>
    <message>
        <source>it uses arithmetic coding</source>
        <translation>es arithmetische Kodierung verwendet</translation>
    </message>
    <message>
        <source>its colour model cannot be kept</source>
        <translation>sein Farbmodell nicht beibehalten werden kann</translation>
    </message>
    <message>
        <source>the decoder warned about its data</source>
        <translation>der Decoder Warnungen zu seinen Daten gemeldet hat</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>es nicht lesbar ist</translation>
    </message>
    <message>
        <source>it is not a JPEG</source>
        <translation>es kein JPEG ist</translation>
    </message>
    <message>
        <source>its size is not the one laid out</source>
        <translation>seine Größe nicht der geplanten entspricht</translation>
    </message>
    <message>
        <source>its colour profile cannot be used</source>
        <translation>sein Farbprofil nicht verwendet werden kann</translation>
    </message>
    <message>
        <source>the blocks under its watermarks cannot be coded anew</source>
        <translation>die Blöcke unter seinen Wasserzeichen nicht neu kodiert werden können</translation>
    </message>
</context>
<context>
    <name>MacroMenu</name>
    <message>
        <source>EXIF</source>
        <translation>EXIF</translation>
    </message>
    <message>
        <source>IPTC</source>
        <translation>IPTC</translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation>Datumsformat</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Preview:</source>
        <translation>Vorschau:</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Add Photos...</source>
        <translation>Fotos hinzufügen …</translation>
    </message>
    <message>
        <source>Add Folder...</source>
        <translation>Ordner hinzufügen …</translation>
    </message>
    <message>
        <source>Start Watermarking...</source>
        <translation>Wasserzeichen anbringen …</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Originalgröße</translation>
    </message>
    <message>
        <source>Fit to Window</source>
        <translation>An Fenster anpassen</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Vergrößern</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Verkleinern</translation>
    </message>
    <message>
        <source>Full Screen Preview</source>
        <translation>Vollbildvorschau</translation>
    </message>
    <message>
        <source>Save Settings...</source>
        <translation>Einstellung speichern …</translation>
    </message>
    <message>
        <source>Saved Settings...</source>
        <translation>Gespeicherte Einstellungen …</translation>
    </message>
    <message>
        <source>Import Settings...</source>
        <translation>Einstellungen importieren …</translation>
    </message>
    <message>
        <source>Export Settings...</source>
        <translation>Einstellungen exportieren …</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>ExifTool Program...</source>
        <translation>ExifTool-Programm …</translation>
    </message>
    <message>
        <source>&amp;Watermark</source>
        <translation>&amp;Wasserzeichen</translation>
    </message>
    <message>
        <source>Add Text Watermark...</source>
        <translation>Text-Wasserzeichen hinzufügen …</translation>
    </message>
    <message>
        <source>Add Image Watermark...</source>
        <translation>Bild-Wasserzeichen hinzufügen …</translation>
    </message>
    <message>
        <source>Add Shape Watermark...</source>
        <translation>Form-Wasserzeichen hinzufügen …</translation>
    </message>
    <message>
        <source>Add QR Code Watermark...</source>
        <translation>QR-Code-Wasserzeichen hinzufügen …</translation>
    </message>
    <message>
        <source>Photo Filter...</source>
        <translation>Fotofilter …</translation>
    </message>
    <message>
        <source>Border and Shadow...</source>
        <translation>Rahmen und Schatten …</translation>
    </message>
    <message>
        <source>Copyright Metadata...</source>
        <translation>Copyright-Metadaten …</translation>
    </message>
    <message>
        <source>Remove Selected</source>
        <translation>Auswahl entfernen</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Tips...</source>
        <translation>Tipps …</translation>
    </message>
    <message>
        <source>About Orlisk...</source>
        <translation>Über Orlisk …</translation>
    </message>
    <message>
        <source>Main</source>
        <translation>Hauptleiste</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle abwählen</translation>
    </message>
    <message>
        <source>Toggle Check</source>
        <translation>Auswahl umkehren</translation>
    </message>
    <message>
        <source>Remove Selected Photo</source>
        <translation>Ausgewähltes Foto entfernen</translation>
    </message>
    <message>
        <source>Remove All Photos</source>
        <translation>Alle Fotos entfernen</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>&lt;b&gt;Photos&lt;/b&gt;</source>
        <translation>&lt;b&gt;Fotos&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>&lt;b&gt;Watermarks&lt;/b&gt;</source>
        <translation>&lt;b&gt;Wasserzeichen&lt;/b&gt;</translation>
    </message>
    <message>
        <source>Read Invisible Mark…</source>
        <translation>Unsichtbare Markierung lesen …</translation>
    </message>
</context>
<context>
    <name>MarkReadCommand</name>
    <message>
        <source>Invisible Mark</source>
        <translation>Unsichtbare Markierung</translation>
    </message>
    <message>
        <source>Select a photo in the list first.</source>
        <translation>Wählen Sie zuerst ein Foto in der Liste aus.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1 carries the invisible mark &quot;%2&quot;.</source>
        <translation>%1 trägt die unsichtbare Markierung „%2“.</translation>
    </message>
    <message>
        <source>No invisible mark was found in %1.</source>
        <translation>In %1 wurde keine unsichtbare Markierung gefunden.</translation>
    </message>
    <message>
        <source>No link to the photo could be made.</source>
        <translation>Es konnte keine Verknüpfung zum Foto angelegt werden.</translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <source>The output file %1 cannot be created: %2</source>
        <translation>Die Ausgabedatei %1 kann nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The output file %1 cannot be written: %2</source>
        <translation>Die Ausgabedatei %1 kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>OutputNaming</name>
    <message>
        <source>The output name &quot;%1&quot; is not a valid file name.</source>
        <translation>Der Ausgabename „%1“ ist kein gültiger Dateiname.</translation>
    </message>
    <message>
        <source>The output folder %1 would be named as its photo&apos;s folder, whose name is not UTF-8; rename that folder or write without keeping folders.</source>
        <translation>Der Ausgabeordner %1 würde wie der Ordner seines Fotos heißen, dessen Name nicht in UTF-8 vorliegt; benennen Sie diesen Ordner um oder schreiben Sie, ohne die Ordner beizubehalten.</translation>
    </message>
</context>
<context>
    <name>OutputOptionsDialog</name>
    <message>
        <source>JPEG quality:</source>
        <translation>JPEG-Qualität:</translation>
    </message>
    <message>
        <source>Combine into one PDF</source>
        <translation>In einem PDF zusammenfassen</translation>
    </message>
    <message>
        <source>Keep directory structure</source>
        <translation>Ordnerstruktur beibehalten</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Resize</source>
        <translation>Größe ändern</translation>
    </message>
    <message>
        <source>Preserve aspect ratio</source>
        <translation>Seitenverhältnis beibehalten</translation>
    </message>
    <message>
        <source>Don&apos;t enlarge small photos</source>
        <translation>Kleine Fotos nicht vergrößern</translation>
    </message>
    <message>
        <source>Exclude All also leaves out the copyright fields.</source>
        <translation>„Alle ausschließen“ lässt auch die Copyright-Felder weg.</translation>
    </message>
    <message>
        <source>Output Options</source>
        <translation>Ausgabeoptionen</translation>
    </message>
    <message>
        <source>Insert token</source>
        <translation>Platzhalter einfügen</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Wählen …</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>Prozent</translation>
    </message>
    <message>
        <source>Pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>Longer side</source>
        <translation>Längere Seite</translation>
    </message>
    <message>
        <source>W %</source>
        <translation>B %</translation>
    </message>
    <message>
        <source>H %</source>
        <translation>H %</translation>
    </message>
    <message>
        <source>W px</source>
        <translation>B px</translation>
    </message>
    <message>
        <source>H px</source>
        <translation>H px</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Output folder:</source>
        <translation>Ausgabeordner:</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Names:</source>
        <translation>Namen:</translation>
    </message>
    <message>
        <source>Metadata:</source>
        <translation>Metadaten:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Set as Default</source>
        <translation>Als Standard setzen</translation>
    </message>
    <message>
        <source>Choose the Output Folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Include All</source>
        <translation>Alle übernehmen</translation>
    </message>
    <message>
        <source>Copyright Only</source>
        <translation>Nur Copyright</translation>
    </message>
    <message>
        <source>Exclude Geolocation</source>
        <translation>Ohne Standort</translation>
    </message>
    <message>
        <source>Exclude All</source>
        <translation>Alle ausschließen</translation>
    </message>
    <message>
        <source>Tokens</source>
        <translation>Platzhalter</translation>
    </message>
    <message>
        <source>Output Settings</source>
        <translation>Ausgabeeinstellungen</translation>
    </message>
    <message>
        <source>Settings have been saved</source>
        <translation>Die Einstellungen wurden gespeichert</translation>
    </message>
    <message>
        <source>Settings cannot be saved.</source>
        <translation>Die Einstellungen können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Same as source image</source>
        <translation>Wie das Quellbild</translation>
    </message>
    <message>
        <source>The quality of JPEG, WebP, AVIF, JPEG XL and HEIC outputs. At the same number the web formats look about like the JPEG and are smaller; at 100, WebP and JPEG XL are lossless.</source>
        <translation>Die Qualität der Ausgaben in JPEG, WebP, AVIF, JPEG XL und HEIC. Beim selben Wert sehen die Webformate etwa wie das JPEG aus und sind kleiner; bei 100 sind WebP und JPEG XL verlustfrei.</translation>
    </message>
    <message>
        <source>Keep the original JPEG data outside the watermarks</source>
        <translation>Ursprüngliche JPEG-Daten außerhalb der Wasserzeichen beibehalten</translation>
    </message>
    <message>
        <source>PNG, TIFF, GIF, PDF, WebP, AVIF, JPEG XL and HEIC keep transparency; JPEG and BMP show transparent areas on white.</source>
        <translation>PNG, TIFF, GIF, PDF, WebP, AVIF, JPEG XL und HEIC behalten die Transparenz; JPEG und BMP zeigen transparente Bereiche auf Weiß.</translation>
    </message>
    <message>
        <source>Invisible mark</source>
        <translation>Unsichtbare Markierung</translation>
    </message>
    <message>
        <source>up to 8 bytes, such as an ID</source>
        <translation>bis zu 8 Byte, etwa eine Kennung</translation>
    </message>
    <message>
        <source>A short text spread invisibly through every output photo, read back with Read Invisible Mark</source>
        <translation>Ein kurzer Text, unsichtbar über jedes ausgegebene Foto verteilt und mit „Unsichtbare Markierung lesen“ zurückzulesen</translation>
    </message>
</context>
<context>
    <name>OutputReveal</name>
    <message>
        <source>Watermarked Photos</source>
        <translation>Fotos mit Wasserzeichen</translation>
    </message>
    <message>
        <source>The watermarked photos are in %1</source>
        <translation>Die Fotos mit Wasserzeichen liegen in %1</translation>
    </message>
    <message>
        <source>The watermarked photos are in:
%1</source>
        <translation>Die Fotos mit Wasserzeichen liegen in:
%1</translation>
    </message>
</context>
<context>
    <name>OutputSettingsFile</name>
    <message>
        <source>The application data folder is not available.</source>
        <translation>Der Datenordner der Anwendung ist nicht verfügbar.</translation>
    </message>
</context>
<context>
    <name>PdfEncoder</name>
    <message>
        <source>The PDF page could not be started.</source>
        <translation>Die PDF-Seite konnte nicht begonnen werden.</translation>
    </message>
    <message>
        <source>The PDF page could not be written.</source>
        <translation>Die PDF-Seite konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>PhotoDecoder</name>
    <message>
        <source>Image may be damaged or use a file format not supported by Orlisk.</source>
        <translation>Das Bild ist möglicherweise beschädigt oder hat ein Dateiformat, das Orlisk nicht unterstützt.</translation>
    </message>
    <message>
        <source>The photo is too large to process: %1 x %2 pixels (at most %3 megapixels are supported).</source>
        <translation>Das Foto ist zu groß für die Verarbeitung: %1 × %2 Pixel (höchstens %3 Megapixel werden unterstützt).</translation>
    </message>
    <message>
        <source>The photo is an animation; only its first frame is used.</source>
        <translation>Das Foto ist eine Animation; nur ihr erstes Bild wird verwendet.</translation>
    </message>
    <message>
        <source>The photo has %1 pages; only its first page is used.</source>
        <translation>Das Foto hat %1 Seiten; nur die erste Seite wird verwendet.</translation>
    </message>
    <message>
        <source>the file ends after %1 of the photo&apos;s %2 rows</source>
        <translation>die Datei endet nach %1 der %2 Zeilen des Fotos</translation>
    </message>
    <message>
        <source>the file ends inside the image data</source>
        <translation>die Datei endet mitten in den Bilddaten</translation>
    </message>
    <message>
        <source>damaged sensor data at byte %1</source>
        <translation>beschädigte Sensordaten bei Byte %1</translation>
    </message>
</context>
<context>
    <name>PhotoPipeline</name>
    <message>
        <source>The output size %1 x %2 pixels is too large (at most %3 megapixels are supported).</source>
        <translation>Die Ausgabegröße von %1 × %2 Pixeln ist zu groß (höchstens %3 Megapixel werden unterstützt).</translation>
    </message>
    <message>
        <source>The output %1 would replace a photo of the list; choose another output folder or rename pattern.</source>
        <translation>Die Ausgabe %1 würde ein Foto der Liste ersetzen; wählen Sie einen anderen Ausgabeordner oder ein anderes Umbenennungsmuster.</translation>
    </message>
    <message>
        <source>The photo&apos;s name cannot be handed to ExifTool.</source>
        <translation>Der Name des Fotos kann nicht an ExifTool übergeben werden.</translation>
    </message>
    <message>
        <source>The photo %1 no longer exists.</source>
        <translation>Das Foto %1 existiert nicht mehr.</translation>
    </message>
    <message>
        <source>The photo %1 cannot be read: %2</source>
        <translation>Das Foto %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Watermarking failed: the resize options give an output of %1 x %2 pixels, which has no pixels.</source>
        <translation>Das Anbringen der Wasserzeichen ist fehlgeschlagen: Die Größenoptionen ergeben eine Ausgabe von %1 × %2 Pixeln, die keine Pixel hat.</translation>
    </message>
    <message>
        <source>scale the photo</source>
        <translation>das Foto zu skalieren</translation>
    </message>
    <message>
        <source>draw the watermarks on the photo</source>
        <translation>die Wasserzeichen auf das Foto zu zeichnen</translation>
    </message>
    <message>
        <source>The photo %1 cannot be opened: its name is not UTF-8 and no link to it can be made.</source>
        <translation>Das Foto %1 kann nicht geöffnet werden: Sein Name liegt nicht in UTF-8 vor, und es kann keine Verknüpfung dazu angelegt werden.</translation>
    </message>
    <message>
        <source>Watermarking failed: %1</source>
        <translation>Das Anbringen der Wasserzeichen ist fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The photo %1 is not a regular file (a %2).</source>
        <translation>Das Foto %1 ist keine reguläre Datei (Typ: %2).</translation>
    </message>
    <message>
        <source>named pipe</source>
        <translation>benannte Pipe</translation>
    </message>
    <message>
        <source>character device</source>
        <translation>zeichenorientiertes Gerät</translation>
    </message>
    <message>
        <source>block device</source>
        <translation>blockorientiertes Gerät</translation>
    </message>
    <message>
        <source>socket</source>
        <translation>Socket</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>special file</source>
        <translation>Spezialdatei</translation>
    </message>
    <message>
        <source>the photos are resized</source>
        <translation>die Fotos skaliert werden</translation>
    </message>
    <message>
        <source>an invisible mark is added to every pixel&apos;s brightness</source>
        <translation>jedem Pixel eine unsichtbare Markierung in der Helligkeit hinzugefügt wird</translation>
    </message>
    <message>
        <source>a filter is applied</source>
        <translation>ein Filter angewendet wird</translation>
    </message>
    <message>
        <source>a border or shadow is added</source>
        <translation>ein Rahmen oder Schatten hinzugefügt wird</translation>
    </message>
    <message>
        <source>the output is not JPEG</source>
        <translation>die Ausgabe kein JPEG ist</translation>
    </message>
</context>
<context>
    <name>PlacementSection</name>
    <message>
        <source>Horizontal tiling</source>
        <translation>Horizontal kacheln</translation>
    </message>
    <message>
        <source>spacing</source>
        <translation>Abstand</translation>
    </message>
    <message>
        <source>Vertical tiling</source>
        <translation>Vertikal kacheln</translation>
    </message>
    <message>
        <source>Preset</source>
        <translation>Vorgabe</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Eigene</translation>
    </message>
    <message>
        <source>Presets</source>
        <translation>Vorgaben</translation>
    </message>
    <message>
        <source>Top Left</source>
        <translation>Oben links</translation>
    </message>
    <message>
        <source>Top Centre</source>
        <translation>Oben Mitte</translation>
    </message>
    <message>
        <source>Top Right</source>
        <translation>Oben rechts</translation>
    </message>
    <message>
        <source>Middle Left</source>
        <translation>Mitte links</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Middle Right</source>
        <translation>Mitte rechts</translation>
    </message>
    <message>
        <source>Bottom Left</source>
        <translation>Unten links</translation>
    </message>
    <message>
        <source>Bottom Centre</source>
        <translation>Unten Mitte</translation>
    </message>
    <message>
        <source>Bottom Right</source>
        <translation>Unten rechts</translation>
    </message>
    <message>
        <source>Left:</source>
        <translation>Links:</translation>
    </message>
    <message>
        <source>Top:</source>
        <translation>Oben:</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>Oben</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Transparency:</source>
        <translation>Transparenz:</translation>
    </message>
    <message>
        <source>Rotation:</source>
        <translation>Drehung:</translation>
    </message>
    <message>
        <source>Tiling:</source>
        <translation>Kacheln:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Padding:</source>
        <translation>Abstand zum Rand:</translation>
    </message>
    <message>
        <source>Transparency</source>
        <translation>Transparenz</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>Drehung</translation>
    </message>
    <message>
        <source>Rotation presets</source>
        <translation>Drehungsvorgaben</translation>
    </message>
    <message>
        <source>Horizontal tiling spacing</source>
        <translation>Abstand der waagerechten Kacheln</translation>
    </message>
    <message>
        <source>Vertical tiling spacing</source>
        <translation>Abstand der senkrechten Kacheln</translation>
    </message>
    <message>
        <source>Custom position from the left</source>
        <translation>Eigene Position von links</translation>
    </message>
    <message>
        <source>Custom position from the top</source>
        <translation>Eigene Position von oben</translation>
    </message>
    <message>
        <source>Left padding</source>
        <translation>Abstand links</translation>
    </message>
    <message>
        <source>Top padding</source>
        <translation>Abstand oben</translation>
    </message>
    <message>
        <source>Right padding</source>
        <translation>Abstand rechts</translation>
    </message>
    <message>
        <source>Bottom padding</source>
        <translation>Abstand unten</translation>
    </message>
</context>
<context>
    <name>PreviewArea</name>
    <message>
        <source>This photo cannot be read:
%1

%2</source>
        <translation>Dieses Foto kann nicht gelesen werden:
%1

%2</translation>
    </message>
</context>
<context>
    <name>PreviewPhoto</name>
    <message>
        <source>No link to the photo could be made.</source>
        <translation>Es konnte keine Verknüpfung zum Foto angelegt werden.</translation>
    </message>
</context>
<context>
    <name>QCoreApplication</name>
    <message>
        <source>The batch could not be started.</source>
        <translation>Der Stapel konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; cannot be read.</source>
        <translation>Die Einstellung „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>A new version of Orlisk is available.</source>
        <translation>Eine neue Version von Orlisk ist verfügbar.</translation>
    </message>
    <message>
        <source>The version information could not be read: %1</source>
        <translation>Die Versionsinformation konnte nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>QrSection</name>
    <message>
        <source>Text to encode</source>
        <translation>Zu kodierender Text</translation>
    </message>
    <message>
        <source>Insert Macro</source>
        <translation>Makro einfügen</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Background:</source>
        <translation>Hintergrund:</translation>
    </message>
    <message>
        <source>Px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>&lt;b&gt;Too small to scan&lt;/b&gt; on the selected photo: a square of the code gets %1 px. Make the code at least %2 px wide.</source>
        <translation>&lt;b&gt;Zu klein zum Scannen&lt;/b&gt; auf dem gewählten Foto: Ein Feld des Codes erhält %1 px. Machen Sie den Code mindestens %2 px breit.</translation>
    </message>
    <message>
        <source>Code size</source>
        <translation>Codegröße</translation>
    </message>
    <message>
        <source>Code size unit</source>
        <translation>Einheit der Codegröße</translation>
    </message>
</context>
<context>
    <name>RunController</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>und %1 weitere</translation>
    </message>
    <message>
        <source>1 file in the output folder would be replaced by this run.</source>
        <translation>1 Datei im Ausgabeordner würde durch diesen Lauf ersetzt.</translation>
    </message>
    <message>
        <source>%1 files in the output folder would be replaced by this run.</source>
        <translation>%1 Dateien im Ausgabeordner würden durch diesen Lauf ersetzt.</translation>
    </message>
    <message>
        <source>Replace Files</source>
        <translation>Dateien ersetzen</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>Pausing...</source>
        <translation>Wird angehalten …</translation>
    </message>
    <message>
        <source>Watermarking...</source>
        <translation>Wasserzeichen werden angebracht …</translation>
    </message>
    <message>
        <source>Logo cannot be read</source>
        <translation>Logo nicht lesbar</translation>
    </message>
    <message>
        <source>

Watermark the photos without it?</source>
        <translation>

Die Fotos ohne es bearbeiten?</translation>
    </message>
    <message>
        <source>Photos with the same output name</source>
        <translation>Fotos mit demselben Ausgabenamen</translation>
    </message>
    <message>
        <source>Output options</source>
        <translation>Ausgabeoptionen</translation>
    </message>
    <message>
        <source>Watermark Error</source>
        <translation>Wasserzeichenfehler</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Nothing to Watermark</source>
        <translation>Nichts zu bearbeiten</translation>
    </message>
    <message>
        <source>No photo in the list is checked. Check the photos to watermark, then start again.</source>
        <translation>Kein Foto in der Liste ist ausgewählt. Setzen Sie ein Häkchen bei den Fotos, die ein Wasserzeichen erhalten sollen, und starten Sie erneut.</translation>
    </message>
    <message>
        <source>Watermarking in Progress</source>
        <translation>Wasserzeichen werden gesetzt</translation>
    </message>
    <message>
        <source>Do you want to stop watermarking and quit?</source>
        <translation>Möchten Sie das Setzen der Wasserzeichen abbrechen und das Programm beenden?</translation>
    </message>
    <message>
        <source>%1 of %2 photos are done. If you quit now, the photos not yet done are not written.</source>
        <translation>%1 von %2 Fotos sind fertig. Wenn Sie jetzt beenden, werden die übrigen Fotos nicht geschrieben.</translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation>Abbrechen und beenden</translation>
    </message>
</context>
<context>
    <name>RunReport</name>
    <message>
        <source>Watermark process completed successfully</source>
        <translation>Wasserzeichen erfolgreich angebracht</translation>
    </message>
    <message>
        <source>Watermark process completed but some Photos produced Error
Double Click the Image Entry to know the problem</source>
        <translation>Der Lauf ist beendet, aber einige Fotos sind fehlgeschlagen
Doppelklicken Sie auf den Eintrag eines Fotos, um den Grund zu sehen</translation>
    </message>
    <message>
        <source>
The photos were written, but their metadata was not transferred: ExifTool was not found.</source>
        <translation>
Die Fotos wurden geschrieben, aber ihre Metadaten nicht übertragen: ExifTool wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>3 Photos in a row failed to save, Would you like to  continue watermarking?
We recommend stopping the process and run as administrator.
Select No to stop watermarking.</source>
        <translation>3 Fotos hintereinander konnten nicht gespeichert werden. Möchten Sie fortfahren?
Wir empfehlen, den Lauf anzuhalten und die Ursache zu prüfen.
Wählen Sie „Nein“, um den Lauf zu beenden.</translation>
    </message>
    <message>
        <source>Watermark process completed but some Photos were written without their metadata
Double Click the Image Entry to know the problem</source>
        <translation>Der Lauf ist beendet, aber einige Fotos wurden ohne ihre Metadaten geschrieben
Doppelklicken Sie auf den Eintrag eines Fotos, um den Grund zu sehen</translation>
    </message>
    <message>
        <source>
1 photo was written without its metadata: ExifTool failed.</source>
        <translation>
1 Foto wurde ohne seine Metadaten geschrieben: ExifTool ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>
%1 photos were written without their metadata: ExifTool failed.</source>
        <translation>
%1 Fotos wurden ohne ihre Metadaten geschrieben: ExifTool ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>%1 photos, %2 files written, %3 replaced by a later photo of the same name.</source>
        <translation>%1 Fotos, %2 Dateien geschrieben, %3 durch ein späteres Foto gleichen Namens ersetzt.</translation>
    </message>
    <message>
        <source>QR code too small to scan on 1 photo: %1</source>
        <translation>QR-Code zu klein zum Scannen auf 1 Foto: %1</translation>
    </message>
    <message>
        <source>Only the first frame or page was used of 1 photo: %1</source>
        <translation>Von 1 Foto wurde nur das erste Bild oder die erste Seite verwendet: %1</translation>
    </message>
    <message>
        <source>Only the first frame or page was used of %1 photos: %2</source>
        <translation>Von %1 Fotos wurde nur das erste Bild oder die erste Seite verwendet: %2</translation>
    </message>
    <message>
        <source>QR code too small to scan on %1 photos: %2</source>
        <translation>QR-Code zu klein zum Scannen auf %1 Fotos: %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>Watermark process completed but the invisible mark of some Photos cannot be read back
Double Click the Image Entry to know the problem</source>
        <translation>Der Lauf ist beendet, aber die unsichtbare Markierung einiger Fotos lässt sich nicht zurücklesen
Doppelklicken Sie auf den Eintrag eines Fotos, um den Grund zu sehen</translation>
    </message>
    <message>
        <source>Invisible mark unreadable on 1 photo: %1</source>
        <translation>Unsichtbare Markierung auf 1 Foto nicht lesbar: %1</translation>
    </message>
    <message>
        <source>Invisible mark unreadable on %1 photos: %2</source>
        <translation>Unsichtbare Markierung auf %1 Fotos nicht lesbar: %2</translation>
    </message>
    <message>
        <source>%1 photos kept their original JPEG data outside the watermarks.</source>
        <translation>%1 Fotos haben ihre ursprünglichen JPEG-Daten außerhalb der Wasserzeichen behalten.</translation>
    </message>
    <message>
        <source>%1 were written as usual, because %2.</source>
        <translation>%1 wurden wie üblich geschrieben, weil %2.</translation>
    </message>
    <message>
        <source>1 greyscale photo keeps its grey coding; its watermarks are grey.</source>
        <translation>1 Graustufenfoto behält seine Graustufenkodierung; seine Wasserzeichen sind grau.</translation>
    </message>
    <message>
        <source>%1 greyscale photos keep their grey coding; their watermarks are grey.</source>
        <translation>%1 Graustufenfotos behalten ihre Graustufenkodierung; ihre Wasserzeichen sind grau.</translation>
    </message>
</context>
<context>
    <name>RunWarnings</name>
    <message>
        <source>These logos cannot be read and would be missing from every photo:
</source>
        <translation>Diese Logos sind nicht lesbar und würden auf jedem Foto fehlen:
</translation>
    </message>
    <message>
        <source>These photos have the same output name; the later photo replaces the earlier one:
</source>
        <translation>Diese Fotos haben denselben Ausgabenamen; das spätere ersetzt das frühere:
</translation>
    </message>
    <message>
        <source>The copyright record is not written: the metadata choice is &quot;Exclude All&quot;.</source>
        <translation>Die Copyright-Angaben werden nicht geschrieben: Bei den Metadaten ist „Alle ausschließen“ gewählt.</translation>
    </message>
    <message>
        <source>The copyright record is not written: %1 outputs carry no metadata.</source>
        <translation>Die Copyright-Angaben werden nicht geschrieben: %1-Ausgaben tragen keine Metadaten.</translation>
    </message>
    <message>
        <source>Combining into one PDF has no effect: the format is %1.</source>
        <translation>Das Zusammenfassen in einem PDF hat keine Wirkung: Das Format ist %1.</translation>
    </message>
    <message>
        <source>Renaming has no effect on one combined PDF: it is named &quot;WatermarkedPhotos.pdf&quot;.</source>
        <translation>Das Umbenennen wirkt nicht auf ein zusammengefasstes PDF: Es heißt &quot;WatermarkedPhotos.pdf&quot;.</translation>
    </message>
    <message>
        <source>The copyright record is not written: the checked photos keep their formats (%1), which carry no metadata.</source>
        <translation>Die Urheberrechtsangaben werden nicht geschrieben: Die ausgewählten Fotos behalten ihre Formate (%1), die keine Metadaten tragen.</translation>
    </message>
    <message>
        <source>Camera raw photos are written as JPEG.</source>
        <translation>Fotos im Kamera-Rohformat werden als JPEG geschrieben.</translation>
    </message>
</context>
<context>
    <name>SavedSettingsDialog</name>
    <message>
        <source>Saved Settings</source>
        <translation>Gespeicherte Einstellungen</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Set Autoload</source>
        <translation>Beim Start laden</translation>
    </message>
    <message>
        <source>Remove Autoload</source>
        <translation>Nicht mehr beim Start laden</translation>
    </message>
    <message>
        <source>Setting Load Error</source>
        <translation>Fehler beim Laden der Einstellung</translation>
    </message>
    <message>
        <source>Delete the Selected Setting?</source>
        <translation>Die ausgewählte Einstellung löschen?</translation>
    </message>
    <message>
        <source>Deleted Setting cannot be restored.</source>
        <translation>Eine gelöschte Einstellung kann nicht wiederhergestellt werden.</translation>
    </message>
</context>
<context>
    <name>SettingsCommands</name>
    <message>
        <source>Save Settings</source>
        <translation>Einstellung speichern</translation>
    </message>
    <message>
        <source>Setting name:</source>
        <translation>Name der Einstellung:</translation>
    </message>
    <message>
        <source>The setting could not be saved: %1</source>
        <translation>Die Einstellung konnte nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Unsaved Watermarks</source>
        <translation>Ungespeicherte Wasserzeichen</translation>
    </message>
    <message>
        <source>Do you want to save the watermark setting before quitting?</source>
        <translation>Möchten Sie die Wasserzeichen-Einstellung vor dem Beenden speichern?</translation>
    </message>
    <message>
        <source>The watermarks have changes that are not saved under a name. If you don&apos;t save them, they are lost.</source>
        <translation>Die Wasserzeichen haben Änderungen, die nicht unter einem Namen gespeichert sind. Wenn Sie sie nicht speichern, gehen sie verloren.</translation>
    </message>
    <message>
        <source>Save...</source>
        <translation>Speichern …</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Load this setting at the next start</source>
        <translation>Diese Einstellung beim nächsten Start laden</translation>
    </message>
    <message>
        <source>&amp;Don&apos;t Save</source>
        <translation>&amp;Nicht speichern</translation>
    </message>
    <message>
        <source>A Setting with the same name Exists.</source>
        <translation>Eine Einstellung mit diesem Namen existiert bereits.</translation>
    </message>
    <message>
        <source>Do You want to OverWrite it?</source>
        <translation>Möchten Sie sie überschreiben?</translation>
    </message>
    <message>
        <source>Setting Load Error</source>
        <translation>Fehler beim Laden der Einstellung</translation>
    </message>
    <message>
        <source>Import Settings</source>
        <translation>Einstellungen importieren</translation>
    </message>
    <message>
        <source>Settings have been imported into Orlisk</source>
        <translation>Die Einstellungen wurden in Orlisk importiert</translation>
    </message>
    <message>
        <source>Import Error</source>
        <translation>Importfehler</translation>
    </message>
    <message>
        <source>Error in importing settings. Please try again later.</source>
        <translation>Fehler beim Importieren der Einstellungen. Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Export Settings</source>
        <translation>Einstellungen exportieren</translation>
    </message>
    <message>
        <source>Settings have been exported</source>
        <translation>Die Einstellungen wurden exportiert</translation>
    </message>
    <message>
        <source>Export Error</source>
        <translation>Exportfehler</translation>
    </message>
    <message>
        <source>Error in exporting settings. Please try again later.</source>
        <translation>Fehler beim Exportieren der Einstellungen. Bitte versuchen Sie es später erneut.</translation>
    </message>
</context>
<context>
    <name>SettingsLibrary</name>
    <message>
        <source>The folder &quot;%1&quot; cannot be read.</source>
        <translation>Der Ordner „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>Please enter a name for the setting.</source>
        <translation>Bitte geben Sie einen Namen für die Einstellung ein.</translation>
    </message>
    <message>
        <source>A setting name cannot contain &quot;/&quot;.</source>
        <translation>Ein Einstellungsname darf kein „/“ enthalten.</translation>
    </message>
    <message>
        <source>A setting name cannot contain a NUL character.</source>
        <translation>Ein Einstellungsname darf kein NUL-Zeichen enthalten.</translation>
    </message>
    <message>
        <source>A setting name cannot be &quot;.&quot; or &quot;..&quot;.</source>
        <translation>Ein Einstellungsname darf nicht „.“ oder „..“ sein.</translation>
    </message>
    <message>
        <source>The settings folder is not available.</source>
        <translation>Der Einstellungsordner ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>There is no setting named &quot;%1&quot;.</source>
        <translation>Es gibt keine Einstellung namens „%1“.</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; does not exist.</source>
        <translation>Der Ordner „%1“ existiert nicht.</translation>
    </message>
    <message>
        <source>&quot;Last Watermark&quot; is the setting each run saves for itself. Please choose another name.</source>
        <translation>„Last Watermark“ ist die Einstellung, die jeder Lauf für sich selbst speichert. Bitte wählen Sie einen anderen Namen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a settings file.</source>
        <translation>„%1“ ist keine Einstellungsdatei.</translation>
    </message>
</context>
<context>
    <name>ShapeSection</name>
    <message>
        <source>Corners:</source>
        <translation>Ecken:</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Einfarbig</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Swap</source>
        <translation>Tauschen</translation>
    </message>
    <message>
        <source>Shape:</source>
        <translation>Form:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Fill:</source>
        <translation>Füllung:</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>Dicke</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Px</source>
        <translation>px</translation>
    </message>
    <message>
        <source>Width unit</source>
        <translation>Einheit der Breite</translation>
    </message>
    <message>
        <source>Height unit</source>
        <translation>Einheit der Höhe</translation>
    </message>
    <message>
        <source>Fill kind</source>
        <translation>Art der Füllung</translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation>Füllfarbe</translation>
    </message>
    <message>
        <source>First gradient colour</source>
        <translation>Erste Verlaufsfarbe</translation>
    </message>
    <message>
        <source>Second gradient colour</source>
        <translation>Zweite Verlaufsfarbe</translation>
    </message>
</context>
<context>
    <name>SpecialCharacterWindow</name>
    <message>
        <source>Special Characters</source>
        <translation>Sonderzeichen</translation>
    </message>
    <message>
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
<context>
    <name>StartChecks</name>
    <message>
        <source>Output path not accessible</source>
        <translation>Ausgabepfad nicht zugänglich</translation>
    </message>
    <message>
        <source>The selected path is not accessible. Please select another path.</source>
        <translation>Der gewählte Pfad ist nicht zugänglich. Bitte wählen Sie einen anderen.</translation>
    </message>
    <message>
        <source>Output path cannot be empty</source>
        <translation>Der Ausgabepfad darf nicht leer sein</translation>
    </message>
    <message>
        <source>Please select the folder for the output</source>
        <translation>Bitte wählen Sie den Ordner für die Ausgabe</translation>
    </message>
    <message>
        <source>Longer side cannot be empty</source>
        <translation>Die längere Seite darf nicht leer sein</translation>
    </message>
    <message>
        <source>Please enter the size of the longer side of the photo</source>
        <translation>Bitte geben Sie die Größe der längeren Seite des Fotos ein</translation>
    </message>
    <message>
        <source>Output format not supported</source>
        <translation>Ausgabeformat nicht unterstützt</translation>
    </message>
    <message>
        <source>Photos cannot be written as &quot;%1&quot;. Please choose jpg, png, tif, gif, bmp or pdf.</source>
        <translation>Fotos können nicht als „%1“ geschrieben werden. Bitte wählen Sie jpg, png, tif, gif, bmp oder pdf.</translation>
    </message>
    <message>
        <source>Resize mode not supported</source>
        <translation>Größenänderung nicht unterstützt</translation>
    </message>
    <message>
        <source>There is no resize mode %1. Please choose a percentage, a size in pixels or the longer side.</source>
        <translation>Es gibt keine Größenänderung %1. Bitte wählen Sie Prozent, eine Größe in Pixeln oder die längere Seite.</translation>
    </message>
    <message>
        <source>Invisible mark too long</source>
        <translation>Unsichtbare Markierung zu lang</translation>
    </message>
</context>
<context>
    <name>TextFitWarning</name>
    <message>
        <source>&lt;b&gt;Wider than the photo&lt;/b&gt;: the text is %1 px wide on a photo %2 px wide, so it is cut at the photo&apos;s edges. Make the text smaller or shorter.</source>
        <translation>&lt;b&gt;Breiter als das Foto&lt;/b&gt;: Der Text ist %1 px breit, das Foto %2 px, daher wird er an den Rändern des Fotos abgeschnitten. Machen Sie den Text kleiner oder kürzer.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Taller than the photo&lt;/b&gt;: the text is %1 px high on a photo %2 px high, so it is cut at the photo&apos;s edges. Make the text smaller or use fewer lines.</source>
        <translation>&lt;b&gt;Höher als das Foto&lt;/b&gt;: Der Text ist %1 px hoch, das Foto %2 px, daher wird er an den Rändern des Fotos abgeschnitten. Machen Sie den Text kleiner oder verwenden Sie weniger Zeilen.</translation>
    </message>
    <message>
        <source>&lt;b&gt;Cut at the photo&apos;s edge&lt;/b&gt;: the text reaches past the photo. Change its position or padding.</source>
        <translation>&lt;b&gt;Am Rand des Fotos abgeschnitten&lt;/b&gt;: Der Text reicht über das Foto hinaus. Ändern Sie seine Position oder seinen Abstand.</translation>
    </message>
</context>
<context>
    <name>TextSection</name>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikethrough</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Shadow</source>
        <translation>Schatten</translation>
    </message>
    <message>
        <source>See-through</source>
        <translation>Durchscheinend</translation>
    </message>
    <message>
        <source>Watermark text</source>
        <translation>Wasserzeichentext</translation>
    </message>
    <message>
        <source>Insert Macro</source>
        <translation>Makro einfügen</translation>
    </message>
    <message>
        <source>Insert Symbol</source>
        <translation>Symbol einfügen</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Centre</source>
        <translation>Mitte</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Text colour</source>
        <translation>Textfarbe</translation>
    </message>
    <message>
        <source>Text:</source>
        <translation>Text:</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Schrift:</translation>
    </message>
    <message>
        <source>Size:</source>
        <translation>Größe:</translation>
    </message>
    <message>
        <source>Style:</source>
        <translation>Stil:</translation>
    </message>
    <message>
        <source>Colours:</source>
        <translation>Farben:</translation>
    </message>
    <message>
        <source>Text effect:</source>
        <translation>Texteffekt:</translation>
    </message>
    <message>
        <source>More Characters...</source>
        <translation>Weitere Zeichen …</translation>
    </message>
    <message>
        <source>Insert Again</source>
        <translation>Erneut einfügen</translation>
    </message>
    <message>
        <source>Proportional</source>
        <translation>Proportional</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>Fest</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Longer Side</source>
        <translation>Längere Seite</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Emboss</source>
        <translation>Prägung</translation>
    </message>
    <message>
        <source>Insert %1 Again</source>
        <translation>%1 erneut einfügen</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align centre</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Font size</source>
        <translation>Schriftgröße</translation>
    </message>
    <message>
        <source>Font size presets</source>
        <translation>Vorgaben der Schriftgröße</translation>
    </message>
    <message>
        <source>Font size kind</source>
        <translation>Art der Schriftgröße</translation>
    </message>
    <message>
        <source>Font size proportional to</source>
        <translation>Schriftgröße im Verhältnis zu</translation>
    </message>
    <message>
        <source>Shadow colour</source>
        <translation>Schattenfarbe</translation>
    </message>
    <message>
        <source>Text effect</source>
        <translation>Texteffekt</translation>
    </message>
</context>
<context>
    <name>TipsDialog</name>
    <message>
        <source>Tips</source>
        <translation>Tipps</translation>
    </message>
    <message>
        <source>Show tips at start-up</source>
        <translation>Tipps beim Start zeigen</translation>
    </message>
    <message>
        <source>Next Tip</source>
        <translation>Nächster Tipp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Tips.xml</source>
        <comment>the name of the tips file in this language</comment>
        <translation>Tips_de.xml</translation>
    </message>
</context>
<context>
    <name>VersionCheck</name>
    <message>
        <source>No version information address is set.</source>
        <translation>Es ist keine Adresse für die Versionsinformation eingestellt.</translation>
    </message>
    <message>
        <source>The version information address must start with https://.</source>
        <translation>Die Adresse der Versionsinformation muss mit https:// beginnen.</translation>
    </message>
    <message>
        <source>The server answered with status %1.</source>
        <translation>Der Server antwortete mit Status %1.</translation>
    </message>
    <message>
        <source>The version information is too long.</source>
        <translation>Die Versionsinformation ist zu lang.</translation>
    </message>
</context>
<context>
    <name>WatermarkCommands</name>
    <message>
        <source>Copyright Metadata</source>
        <translation>Copyright-Metadaten</translation>
    </message>
    <message>
        <source>The copyright fields could not be written to Copyright.xml.</source>
        <translation>Die Copyright-Felder konnten nicht in Copyright.xml geschrieben werden.</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Alle entfernen</translation>
    </message>
    <message>
        <source>Do you want to remove every entry of the watermark list?</source>
        <translation>Möchten Sie alle Einträge der Wasserzeichenliste entfernen?</translation>
    </message>
    <message>
        <source>The watermarks, the photo filter, the border and shadow and the copyright record are all removed. This cannot be undone.</source>
        <translation>Die Wasserzeichen, der Fotofilter, Rahmen und Schatten und die Urheberrechtsangaben werden alle entfernt. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>WatermarkEditor</name>
    <message>
        <source>Text Watermark</source>
        <translation>Text-Wasserzeichen</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Shape Watermark</source>
        <translation>Form-Wasserzeichen</translation>
    </message>
    <message>
        <source>Shape</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>QR Code Watermark</source>
        <translation>QR-Code-Wasserzeichen</translation>
    </message>
    <message>
        <source>QR Code</source>
        <translation>QR-Code</translation>
    </message>
    <message>
        <source>Image Watermark</source>
        <translation>Bild-Wasserzeichen</translation>
    </message>
    <message>
        <source>Logo</source>
        <translation>Logo</translation>
    </message>
    <message>
        <source>Placement</source>
        <translation>Platzierung</translation>
    </message>
</context>
<context>
    <name>WatermarkTableModel</name>
    <message>
        <source>Border and Shadow</source>
        <translation>Rahmen und Schatten</translation>
    </message>
    <message>
        <source>Watermark</source>
        <translation>Wasserzeichen</translation>
    </message>
    <message>
        <source>Filter - </source>
        <translation>Filter – </translation>
    </message>
</context>
<context>
    <name>WebCommands</name>
    <message>
        <source>Check for Updates...</source>
        <translation>Nach Aktualisierungen suchen …</translation>
    </message>
    <message>
        <source>Videos</source>
        <translation>Videos</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Orlisk Blog</source>
        <translation>Orlisk-Blog</translation>
    </message>
    <message>
        <source>Orlisk on Facebook</source>
        <translation>Orlisk auf Facebook</translation>
    </message>
    <message>
        <source>Orlisk on Twitter</source>
        <translation>Orlisk auf Twitter</translation>
    </message>
    <message>
        <source>Orlisk on Google+</source>
        <translation>Orlisk auf Google+</translation>
    </message>
    <message>
        <source>Version Check</source>
        <translation>Versionsprüfung</translation>
    </message>
    <message>
        <source>You are using the latest version of Orlisk</source>
        <translation>Sie verwenden die neueste Version von Orlisk</translation>
    </message>
    <message>
        <source>Orlisk Update</source>
        <translation>Orlisk-Aktualisierung</translation>
    </message>
    <message>
        <source>A new version of Orlisk is available. Would you like to download it now?</source>
        <translation>Eine neue Version von Orlisk ist verfügbar. Möchten Sie sie jetzt herunterladen?</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>Orlisk Homepage</source>
        <translation>Orlisk-Homepage</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Support kontaktieren</translation>
    </message>
    <message>
        <source>Orlisk Blog</source>
        <translation>Orlisk-Blog</translation>
    </message>
    <message>
        <source>Orlisk on Facebook</source>
        <translation>Orlisk auf Facebook</translation>
    </message>
    <message>
        <source>Orlisk on Twitter</source>
        <translation>Orlisk auf Twitter</translation>
    </message>
    <message>
        <source>Orlisk on Google+</source>
        <translation>Orlisk auf Google+</translation>
    </message>
</context>
</TS>
