NAME demo
OBJSENSE
    MAXIMIZE
ROWS
 N profit
 L lim
 N spare
 E bal
COLUMNS
 x profit 1.5 lim 1
 x spare 9 bal 1
 y profit -2 lim 1
RHS
 rhs lim 8 bal 2
RANGES
 rng lim 3
BOUNDS
 FR bnd y
 UP bnd x 4
ENDATA
