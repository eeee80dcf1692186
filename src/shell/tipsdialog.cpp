#include "tipsdialog.h"

#include "globalstate.h"
#include "startuppreferences.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

// Resources of a static library are registered only when asked for by name,
// and the call must sit outside any namespace.
static void registerTipsResource()
{
    Q_INIT_RESOURCE(tips);
}

TipsDialog::TipsDialog(QWidget *parent) : QDialog(parent), m_tip(new QLabel)
{
    setWindowTitle(tr("Tips"));
    m_tip->setWordWrap(true);
    m_tip->setMinimumSize(380, 90);
    m_tip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto *atStart = new QCheckBox(tr("Show tips at start-up"));
    atStart->setChecked(StartupPreferences().showTips());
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
        StartupPreferences preferences;
        preferences.setShowTips(on);
        preferences.sync();
    });
    connect(next, &QPushButton::clicked, this, &TipsDialog::showNextTip);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Once read, the tips stay for the run; none read are tried again at the
    // next opening.
    if (GlobalState::instance().tips.isEmpty())
        readTips();
    showNextTip();
}

void TipsDialog::readTips()
{
    registerTipsResource();
    const auto random = [] { return QRandomGenerator::global()->generate(); };
    Tips &tips = GlobalState::instance().tips;
    // The tips of the user's language, where there is a file of them.
    const QString english = QStringLiteral(":/orlisk/Tips.xml");
    const QString localized =
        QStringLiteral(":/orlisk/") + tr("Tips.xml", "the name of the tips file in this language");
    for (const QString &path : {localized, english}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && tips.read(file.readAll(), random))
            return;
    }
}

void TipsDialog::showNextTip()
{
    m_tip->setText(GlobalState::instance().tips.next());
}
