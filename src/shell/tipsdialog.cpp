#include "tipsdialog.h"

#include "document/myglobalinstance.h"
#include "document/preferences.h"
#include "globalstate.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

TipsDialog::TipsDialog(QWidget *parent) : QDialog(parent), m_tip(new QLabel)
{
    setWindowTitle(tr("Tips"));
    m_tip->setWordWrap(true);
    m_tip->setMinimumSize(380, 90);
    m_tip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *atStart = new QCheckBox(tr("Show tips at start-up"));
    atStart->setChecked(Preferences().showTips());
    auto *next = new QPushButton(tr("Next Tip"));
    auto *close = new QPushButton(tr("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(atStart);
    buttons->addStretch();
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tip, 1);
    layout->addLayout(buttons);

    connect(atStart, &QCheckBox::toggled, this, [](bool on) {
        Preferences preferences;
        preferences.setShowTips(on);
        preferences.sync();
    });
    connect(next, &QPushButton::clicked, this, &TipsDialog::ShowNextTipinArray);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    MyGlobalInstance &state = GlobalState::instance();
    if (state.Tips.isEmpty()) {
        state.ReadTips();
        // The tips of the user's language, where there is a file of them.
        const QString localized = QStringLiteral(":/orlisk/") +
                                  tr("Tips.xml", "the name of the tips file in this language");
        QFile file(localized);
        if (localized != QLatin1String(":/orlisk/Tips.xml") && file.open(QIODevice::ReadOnly)) {
            state.Tips.clear();
            state.ReadTips(file.readAll(), [] { return QRandomGenerator::global()->generate(); });
        }
    }
    ShowNextTipinArray();
}

void TipsDialog::ShowNextTipinArray()
{
    m_tip->setText(GlobalState::instance().ShowNextTipinArray());
}
