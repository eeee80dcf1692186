#pragma once
// How the stored pixels of a photo with an EXIF orientation map onto the
// photo as displayed, for drawing into the stored frame what the displayed
// photo must show.

#include "macros/photoorientation.h"

#include <QImage>
#include <QImageIOHandler>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>
#include <utility>

// Where stored pixels appear on the photo as displayed, and back. Qt shows a
// photo by mirroring and flipping it first, then turning it a quarter
// clockwise; continuous coordinates, so rectangles map onto rectangles.
struct StoredFrame {
    QImageIOHandler::Transformations transform;
    QSize stored;

    QSize upright() const { return turns() ? stored.transposed() : stored; }
    bool turns() const { return transform & QImageIOHandler::TransformationRotate90; }

    QPointF toUpright(QPointF p) const
    {
        if (transform & QImageIOHandler::TransformationMirror)
            p.setX(stored.width() - p.x());
        if (transform & QImageIOHandler::TransformationFlip)
            p.setY(stored.height() - p.y());
        return turns() ? QPointF(stored.height() - p.y(), p.x()) : p;
    }
    QPointF toStored(QPointF p) const
    {
        if (turns())
            p = QPointF(p.y(), stored.height() - p.x());
        if (transform & QImageIOHandler::TransformationMirror)
            p.setX(stored.width() - p.x());
        if (transform & QImageIOHandler::TransformationFlip)
            p.setY(stored.height() - p.y());
        return p;
    }
    QRectF toUpright(const QRectF &r) const
    {
        return QRectF(toUpright(r.topLeft()), toUpright(r.bottomRight())).normalized();
    }
    QRectF toStored(const QRectF &r) const
    {
        return QRectF(toStored(r.topLeft()), toStored(r.bottomRight())).normalized();
    }
    QImage imageToUpright(QImage image) const
    {
        image = std::move(image).mirrored(transform & QImageIOHandler::TransformationMirror,
                                          transform & QImageIOHandler::TransformationFlip);
        return turns() ? image.transformed(QTransform().rotate(90)) : image;
    }
    QImage imageToStored(QImage image) const
    {
        if (turns())
            image = image.transformed(QTransform().rotate(270));
        return std::move(image).mirrored(transform & QImageIOHandler::TransformationMirror,
                                         transform & QImageIOHandler::TransformationFlip);
    }
};
