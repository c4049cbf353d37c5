# Levelling: the angle of a straight line from its own pixels, a turned picture source.
