// Morale: recovery from suppression, surrender, retreat and rout.
#pragma once

// stand-in: the full rule comes with morale
void RecoverSuppression(int side);
// stand-in: the full rule comes with morale
void SurrenderCheck(int side);
// stand-in: the full rule comes with morale
void RetreatAndRout(int side);
