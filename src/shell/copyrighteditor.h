#pragma once
// The copyright and creator fields written into output photos. Saving makes
// the record the editor hands back; closing otherwise keeps the old record.

#include "document/copyrightmetadata.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;

class CopyrightEditor : public QDialog {
    Q_OBJECT
public:
    explicit CopyrightEditor(const std::optional<CopyRightMetaData> &record,
                             QWidget *parent = nullptr);

    const std::optional<CopyRightMetaData> &Metadata() const { return m_record; }
    // The record the fields describe now, keeping the earlier `Enabled`.
    CopyRightMetaData recordFromFields() const;

private:
    void SaveCopyrightMetadata();

    std::optional<CopyRightMetaData> m_record;
    QComboBox *m_status;
    QList<QLineEdit *> m_fields;
};
