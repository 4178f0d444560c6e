NAME
ROWS
 N obj
 G c1
 L c2
COLUMNS
 x obj 1 c1 1
 y obj 2 c2 1
 MARKER MARKER INTORG
 z obj 1 c1 1
 MARKER MARKER INTEND
RHS
 rhs c1 1e-320 obj 5
BOUNDS
 MI bnd x
 BV bnd z
 LO bnd y -3
 FX bnd x 2
ENDATA
