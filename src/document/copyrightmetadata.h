#pragma once
// The copyright and creator fields written into output photos while the record
// is attached to the job and enabled. An absent string and an empty one mean
// the same: nothing is written for it.

#include <QString>

struct CopyRightMetaData {
    bool Enabled = false;
    QString CopyrightText;
    QString CopyrightTextStatus;
    QString CopyrightURL;
    QString RightsUsageTerms;
    QString Creator;
    QString CreatorAddress;
    QString CreatorCity;
    QString CreatorCountry;
    QString CreatorJobTitle;
    QString CreatorMail;
    QString CreatorPhone;
    QString CreatorPostalCode;
    QString CreatorState;
    QString CreatorWebsite;

    bool operator==(const CopyRightMetaData &o) const
    {
        return Enabled == o.Enabled && CopyrightText == o.CopyrightText &&
               CopyrightTextStatus == o.CopyrightTextStatus && CopyrightURL == o.CopyrightURL &&
               RightsUsageTerms == o.RightsUsageTerms && Creator == o.Creator &&
               CreatorAddress == o.CreatorAddress && CreatorCity == o.CreatorCity &&
               CreatorCountry == o.CreatorCountry && CreatorJobTitle == o.CreatorJobTitle &&
               CreatorMail == o.CreatorMail && CreatorPhone == o.CreatorPhone &&
               CreatorPostalCode == o.CreatorPostalCode && CreatorState == o.CreatorState &&
               CreatorWebsite == o.CreatorWebsite;
    }
    bool operator!=(const CopyRightMetaData &o) const { return !(*this == o); }
};
