// Where a reflection lands on the two films. Both films span -1..1 in x and y. The rotation
// film is a cylinder of radius 0.5 about the laboratory z axis (the rotation axis), unrolled:
// its abscissa is the height at which the diffracted ray meets it, its ordinate the ray's
// azimuth. The Weissenberg film moves with the crystal: its abscissa is the crystal angle.
#pragma once

#include "model/vec3.h"

namespace weissenberg {

// Azimuth of the diffracted ray s = (ux - ewaldDiameter/2, uy, uz) about the z axis, as a
// film ordinate in (-1, 1]: the ray towards the reciprocal origin gives 0, along +x gives 1.
// u is the reflection's reciprocal vector in the laboratory frame.
double azimuthOrdinate(double ux, double uy, double ewaldDiameter);

// Rotation film abscissa: height at which the ray meets the film cylinder of radius 0.5.
// Not a number when |uz| > filmRadius.
double rotationAbscissa(double uz, double filmRadius);

// Rotation film ordinate after a wavelength change (edited mode). Not a number when |uy| > filmRadius.
double editedOrdinate(double uy, double filmRadius);

// Weissenberg film abscissa of an entry logged at `angle` (radians): pi -> -1, 0 -> 0, -pi -> 1.
double weissenbergAbscissa(double angle);

// The inverses, for reading a film.

// Crystal angle (radians) at which an entry at Weissenberg abscissa x was logged: -pi x.
double weissenbergAngle(double x);

// Height uz of the reciprocal vector whose ray meets the rotation film at abscissa x:
// filmRadius sin(atan(2x)), the inverse of rotationAbscissa.
double rotationHeight(double x, double filmRadius);

// ---- The films in millimetres --------------------------------------------------------
// The classic camera: a film cylinder of 57.3 mm diameter about the rotation axis (so along
// the equator 1 mm of film is 2° of 2 theta), and a Weissenberg camera that moves its film
// 1 mm along the axis per 2° of crystal turn. The drawn films map onto it so: the rotation
// film's abscissa 0.5 tan(elevation) is the height r tan(elevation) over the equator with
// r = D/2, i.e. abscissa * D mm; an ordinate v (azimuth v * 180°) is the arc v * pi * D/2 mm;
// the Weissenberg abscissa -angle/pi is the film's translation, abscissa * 180° * mm per degree.
constexpr double kCameraDiameterMm = 57.3;
constexpr double kWeissenbergMmPerDegree = 0.5;

struct FilmCamera {
    double diameterMm = kCameraDiameterMm;                    // film cylinder, mm
    double weissenbergMmPerDegree = kWeissenbergMmPerDegree;  // film translation per degree of turn
    int weissenbergLayer = 0;  // the layer l the Weissenberg camera's screen lets through
};

// Drawn film coordinates (-1..1) to mm from the film's centre, and back.
double rotationHeightMm(double abscissa, const FilmCamera& camera);
double rotationAbscissaOfMm(double mm, const FilmCamera& camera);
double azimuthMm(double ordinate, const FilmCamera& camera);
double azimuthOrdinateOfMm(double mm, const FilmCamera& camera);
double weissenbergTranslationMm(double abscissa, const FilmCamera& camera);
double weissenbergAbscissaOfMm(double mm, const FilmCamera& camera);

// Height (mm) over the equator of the layer line of reflections with zeta (their component
// along the rotation axis, reciprocal length unit) at wavelength lambda: y = r tan(nu) with
// sin(nu) = lambda zeta. Not a number when |lambda zeta| >= 1.
double layerLineHeightMm(double zeta, double lambda, const FilmCamera& camera);

// The length of the axis along the rotation axis read from the height y (mm) of layer line n
// (n != 0): c = n lambda / sin(atan(y / r)), in the unit of lambda.
double axisFromLayerLine(int n, double heightMm, double lambda, const FilmCamera& camera);
}  // namespace weissenberg
